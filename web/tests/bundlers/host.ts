// A TypeScript host of the whole API, type-checked with --strict; the misuse at the end must stay
// type errors (each marked as expected to be one).
import { loadMatlight, simdSupported, Matlight, Mesh } from 'matlight';
import type { Light, LoadOptions, MatlightExports } from 'matlight';

async function main(): Promise<void> {
  const options: LoadOptions = { simd: simdSupported(), url: './matlight.wasm' };
  const fromUrl: Matlight = await loadMatlight({ url: new URL('file:///m/matlight.wasm') });
  const bytes = new Uint8Array(8);
  const fromBytes = await loadMatlight({ module: bytes });
  const fromModule = await loadMatlight({ module: new WebAssembly.Module(bytes) });
  const matlight = await loadMatlight(options);
  const simd: boolean = matlight.simd;
  const memory: WebAssembly.Memory = matlight.memory;
  const exports: MatlightExports = matlight.exports;
  const address: number = matlight.allocate(64);
  exports.free(address);
  const mesh: Mesh = matlight.createMesh(3, 3);
  const lights: Int16Array = mesh.lights;
  const done: Int32Array = mesh.doneFlags;
  const skip: Int32Array = mesh.skipFlags;
  const outputs: Uint8Array = mesh.outputs;
  const indices: Uint16Array = mesh.indices;
  lights.set([16, 16, 16, 16]);
  indices.set([0, 1, 2]);
  const light: Light = { scale: [1, 1, 1, 1], offset: new Float32Array(3), ambient: [0, 0, 0],
    colour: [1, 1, 1, 1] };
  matlight.applyMaterial(mesh, light);
  matlight.applyMaterialPerVertex(mesh, light, 2);
  const words: number[] = [mesh.litColour(0), mesh.highlightColour(0)];
  const where: number[] = [mesh.lightsAddress, mesh.doneFlagsAddress, mesh.skipFlagsAddress,
    mesh.outputsAddress, mesh.indicesAddress, mesh.recordsAddress, mesh.vertexCount,
    mesh.indexCount];
  exports.mmxApplyMaterial_(mesh.recordsAddress, 0, 0, 0, 0, mesh.outputsAddress, 0);
  matlight.recoverFromTrap();
  const freed: boolean = mesh.freed;
  mesh.free();
  console.log(simd, memory, done, skip, outputs, words, where, freed, fromUrl, fromBytes,
    fromModule);

  // @ts-expect-error: the count is a number
  matlight.createMesh('3', 3);
  // @ts-expect-error: a light has an ambient level
  matlight.applyMaterial(mesh, { scale: [1, 1, 1, 1], offset: [0, 0, 0], colour: [1, 1, 1, 1] });
  // @ts-expect-error: the views are read-only properties
  mesh.lights = new Int16Array(4);
  // @ts-expect-error: only the loader makes a Matlight
  new Matlight();
  // @ts-expect-error: options.url is a string or a URL
  await loadMatlight({ url: 3 });
}

void main();
