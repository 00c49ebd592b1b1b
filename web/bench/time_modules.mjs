// Nanoseconds per listed index of the two modules, through the loader and called directly (the
// routine on records written once), on fresh lists of 256, 4096 and 65536 entries and on the
// triangle mesh of 4096 vertices, with the material of bench/fresh_list_timing.cpp. Each call is
// timed on its own after its done flags are cleared; a figure is the median over five
// interleaved rounds of the mean per call. Prints one line per figure on the fresh lists, as
// that program does:
//   fresh <entries> module_<module> <ns per index>           (through the loader)
//   fresh <entries> module_<module>_direct <ns per index>
// and, given that program built natively, runs it on the same workloads and prints the mesh's
// lines too and a table of loader, direct and native side by side, with the loader's cost per
// call over the direct call.
// Run as: node time_modules.mjs PACKAGE_DIR [NATIVE_FRESH_LIST_TIMING]
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, nativeProgram] = process.argv.slice(2);
const { loadMatlight } = await import(
  pathToFileURL(path.join(packageDir, 'matlight.node.mjs')).href);
const light = { scale: [1.0, 0.9, 1.1, 1.0], offset: [0.05, 0.0, 0.02], ambient: [0.2, 0.2, 0.25],
  colour: [0.8, 0.6, 0.4, 1.0] };
const modules = { simd128: await loadMatlight({ simd: true }),
  scalar: await loadMatlight({ simd: false }) };

// The workloads of bench/workloads.cpp: every vertex listed once in order, or the two triangles
// of every square of a side x side grid.
function freshList(vertexCount) {
  return Array.from({ length: vertexCount }, (_, i) => i);
}
function triangleMesh(vertexCount) {
  const side = Math.round(Math.sqrt(vertexCount));
  const list = [];
  for (let y = 0; y + 1 < side; ++y) {
    for (let x = 0; x + 1 < side; ++x) {
      const a = y * side + x, b = a + 1, c = a + side, d = c + 1;
      list.push(a, c, b, b, c, d);
    }
  }
  return list;
}
const workloads = [['fresh', 256, freshList], ['fresh', 4096, freshList],
  ['fresh', 65536, freshList], ['mesh', 4096, triangleMesh]];

function makeMesh(matlight, vertexCount, list) {
  const mesh = matlight.createMesh(vertexCount, list.length);
  const lights = mesh.lights;
  for (let i = 0; i < vertexCount; ++i) {
    const v = (i * 37) % 48;
    lights.set([v, 48 - v, Math.trunc(v / 2), 16], 4 * i);
  }
  mesh.indices.set(list);
  // One call through the loader writes the records that the direct calls use.
  matlight.applyMaterial(mesh, light);
  return mesh;
}

const figures = new Map();
for (const [workload, vertexCount, makeList] of workloads) {
  const list = makeList(vertexCount);
  const meshes = Object.fromEntries(Object.entries(modules).map(
    ([name, matlight]) => [name, makeMesh(matlight, vertexCount, list)]));
  const ways = [];
  for (const [name, matlight] of Object.entries(modules)) {
    const mesh = meshes[name];
    const routine = matlight.exports.mmxApplyMaterial_;
    const r = mesh.recordsAddress, outputs = mesh.outputsAddress;
    ways.push([`module_${name}`, mesh, () => matlight.applyMaterial(mesh, light)]);
    ways.push([`module_${name}_direct`, mesh, () => routine(r, r + 12, r + 40, r + 52, r + 68, outputs, 0)]);
  }
  // About 4 million listed indices per way and round.
  const calls = Math.trunc(4000000 / list.length) + 1;
  const rounds = new Map(ways.map(([way]) => [way, []]));
  for (let round = 0; round < 5; ++round) {
    // Every other round in the other order: no way always follows the same one.
    for (const [way, mesh, call] of round % 2 ? [...ways].reverse() : ways) {
      const flags = mesh.doneFlags;
      let total = 0n;
      for (let c = 0; c < calls; ++c) {
        flags.fill(0);
        const start = process.hrtime.bigint();
        call();
        total += process.hrtime.bigint() - start;
      }
      rounds.get(way).push(Number(total) / calls / list.length);
    }
  }
  for (const [way, values] of rounds) {
    values.sort((a, b) => a - b);
    figures.set(`${workload} ${vertexCount} ${way}`, values[2]);
    if (workload === 'fresh' || nativeProgram) {
      console.log(`${workload} ${vertexCount} ${way} ${values[2].toFixed(3)}`);
    }
  }
  for (const mesh of Object.values(meshes)) mesh.free();
  figures.set(`${workload} ${vertexCount} entries`, list.length);
}

if (nativeProgram) {
  const args = workloads.map(([workload, vertexCount]) => `${workload}${vertexCount}`);
  const native = new Map();
  for (const line of execFileSync(nativeProgram, args, { encoding: 'utf8' }).split('\n')) {
    const [workload, vertexCount, routine, ns] = line.split(' ');
    if (routine === 'shipped') native.set(`${workload} ${vertexCount}`, Number(ns));
  }
  console.log(`\nns per listed index under Node ${process.version}; ratios to the native ` +
    'shipped library; loader - direct: ns per call');
  console.log('| workload | native | SIMD128 loader | direct | ratio loader, direct | ' +
    'loader - direct | scalar loader | direct | ratio loader, direct | loader - direct |');
  console.log('|---|---|---|---|---|---|---|---|---|---|');
  for (const [workload, vertexCount] of workloads) {
    const key = `${workload} ${vertexCount}`;
    const base = native.get(key);
    const entries = figures.get(`${key} entries`);
    const cells = [`${workload} ${vertexCount}`, base.toFixed(3)];
    for (const name of Object.keys(modules)) {
      const loader = figures.get(`${key} module_${name}`);
      const direct = figures.get(`${key} module_${name}_direct`);
      cells.push(loader.toFixed(3), direct.toFixed(3),
        `${(loader / base).toFixed(2)}, ${(direct / base).toFixed(2)}`,
        ((loader - direct) * entries).toFixed(0));
    }
    console.log(`| ${cells.join(' | ')} |`);
  }
}
