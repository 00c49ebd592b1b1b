// Nanoseconds per listed index of the two modules through the loader, on the fresh lists and with
// the material of bench/fresh_list_timing.cpp, each call timed on its own after its done flags
// are cleared; the median over five interleaved rounds. Prints lines as that program does:
//   fresh <entries> <module> <ns per index>
// Run as: node time_modules.mjs PACKAGE_DIR
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const { loadMatlight } = await import(pathToFileURL(path.join(process.argv[2], 'matlight.mjs')).href);
const light = { scale: [1.0, 0.9, 1.1, 1.0], offset: [0.05, 0.0, 0.02], ambient: [0.2, 0.2, 0.25],
  colour: [0.8, 0.6, 0.4, 1.0] };
const modules = { module_simd128: await loadMatlight({ simd: true }),
  module_scalar: await loadMatlight({ simd: false }) };

for (const entries of [4096, 65536]) {
  const meshes = {};
  for (const [name, matlight] of Object.entries(modules)) {
    const mesh = matlight.createMesh(entries, entries);
    const lights = mesh.lights;
    for (let i = 0; i < entries; ++i) {
      const v = (i * 37) % 48;
      lights.set([v, 48 - v, Math.trunc(v / 2), 16], 4 * i);
    }
    mesh.indices.set(Array.from({ length: entries }, (_, i) => i));
    meshes[name] = mesh;
  }
  const calls = Math.trunc(4000000 / entries) + 1;
  const rounds = Object.fromEntries(Object.keys(modules).map((name) => [name, []]));
  for (let round = 0; round < 5; ++round) {
    for (const [name, matlight] of Object.entries(modules)) {
      const mesh = meshes[name];
      const flags = mesh.doneFlags;
      let total = 0;
      for (let c = 0; c < calls; ++c) {
        flags.fill(0);
        const start = process.hrtime.bigint();
        matlight.applyMaterial(mesh, light);
        total += Number(process.hrtime.bigint() - start);
      }
      rounds[name].push(total / calls / entries);
    }
  }
  for (const [name, figures] of Object.entries(rounds)) {
    figures.sort((a, b) => a - b);
    console.log(`fresh ${entries} ${name} ${figures[2].toFixed(3)}`);
  }
  for (const mesh of Object.values(meshes)) mesh.free();
}
