// The module for JavaScript hosts, through its loader: what it imports and exports, the bytes it
// writes (the same from the SIMD128 and the scalar module), values that must not trap, addresses
// outside its memory that must, and the loader's choice of module.
// Run as: node --test module.test.mjs, with MATLIGHT_PACKAGE_DIR naming the package's folder.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const packageDir = process.env.MATLIGHT_PACKAGE_DIR;
assert.ok(packageDir, 'MATLIGHT_PACKAGE_DIR names the package folder');
const { loadMatlight, simdSupported } = await import(
  pathToFileURL(path.join(packageDir, 'matlight.mjs')).href);

const moduleFiles = ['matlight.wasm', 'matlight-scalar.wasm'];
// The modules' stack, first in memory (web/CMakeLists.txt).
const kStackBytes = 65536;
const both = [true, false];
const neutral = { scale: [1, 1, 1, 1], offset: [0, 0, 0], ambient: [0, 0, 0], colour: [1, 1, 1, 1] };

test('each module imports nothing and exports the two routines, memory, malloc and free', async () => {
  for (const file of moduleFiles) {
    const module = await WebAssembly.compile(await readFile(path.join(packageDir, file)));
    assert.deepEqual(WebAssembly.Module.imports(module), [], file);
    const exports = WebAssembly.Module.exports(module).map((e) => `${e.name}:${e.kind}`).sort();
    assert.deepEqual(exports, ['_initialize:function', 'free:function', 'malloc:function',
      'memory:memory', 'mmxApplyMaterialPerVertex_:function', 'mmxApplyMaterial_:function'], file);
  }
});

// The worked example of the README, with the colour words the native library writes for it.
const EXPECTED_EXAMPLE = [
  [0xfff7af35, 0xfe000000],
  [0xff175f65, 0xfe000032],
  [0x00170f05, 0x00000000],
];
test('the worked example gives the native library\'s colours from either module', async () => {
  for (const simd of both) {
    const matlight = await loadMatlight({ simd });
    assert.equal(matlight.simd, simd);
    const mesh = matlight.createMesh(3, 3);
    mesh.lights.set([16, 16, 16, 16, 32, 8, 0, 16, 0, 0, 0, 0]);
    mesh.indices.set([0, 1, 2]);
    matlight.applyMaterial(mesh, { scale: [1, 1, 1, 1], offset: [0, 0, 0],
      ambient: [0.1, 0.1, 0.1], colour: [0.2, 0.6, 0.9, 1] });
    const words = [0, 1, 2].map((i) => [mesh.litColour(i), mesh.highlightColour(i)]);
    assert.deepEqual(words, EXPECTED_EXAMPLE, `simd: ${simd}`);
    assert.deepEqual([...mesh.doneFlags], [1, 1, 1]);
    mesh.free();
  }
});

// Every 16-bit light value in some lane, and material inputs at the edges of what the set-up
// takes: not-a-number, infinities, 1e10 and beyond any lane. Nothing traps, and both modules
// write the same records byte for byte.
const edgeInputs = [
  neutral,
  { scale: [NaN, Infinity, -Infinity, 1e10], offset: [NaN, 1e10, -1e10], ambient: [Infinity, NaN, 1e10], colour: [-Infinity, 1e10, NaN, Infinity] },
  { scale: [3, 3, 3, 3], offset: [2, 2, 2], ambient: [1, 1, 1], colour: [1e10, -1e10, 2 ** 31, -(2 ** 31)] },
  { scale: [0.5, 1, 2, 0.75], offset: [0.1, -0.006, 0.35], ambient: [0.25, 2 ** -127, 0.05], colour: [0.7, 0.75, 0.5, 0.5] },
];

function everyLightValue(mesh) {
  const lights = mesh.lights;
  for (let i = 0; i < lights.length; ++i) lights[i] = ((i * 40503) & 0xffff) - 0x8000;
  const indices = mesh.indices;
  for (let i = 0; i < indices.length; ++i) indices[i] = (i * 7) % mesh.vertexCount;
}

test('edge inputs and every light value: no trap, and the same bytes from both modules', async () => {
  const [simdModule, scalarModule] = await Promise.all(both.map((simd) => loadMatlight({ simd })));
  for (const [n, light] of edgeInputs.entries()) {
    for (const perVertex of [false, true]) {
      const results = [simdModule, scalarModule].map((matlight) => {
        const mesh = matlight.createMesh(65536, 70000);
        everyLightValue(mesh);
        mesh.skipFlags.forEach((_, i, flags) => { flags[i] = i % 5 === 0 ? 1 : 0; });
        if (perVertex) matlight.applyMaterialPerVertex(mesh, light);
        else matlight.applyMaterial(mesh, light);
        const bytes = Uint8Array.from(mesh.outputs);
        const done = Int32Array.from(mesh.doneFlags);
        mesh.free();
        return { bytes, done };
      });
      assert.deepEqual(results[0].done, results[1].done, `inputs ${n}`);
      assert.ok(Buffer.from(results[0].bytes).equals(Buffer.from(results[1].bytes)),
        `inputs ${n}, per vertex: ${perVertex}`);
    }
  }
});

test('an address outside the module\'s memory traps instead of writing elsewhere', async () => {
  for (const simd of both) {
    const matlight = await loadMatlight({ simd });
    const mesh = matlight.createMesh(4, 4);
    mesh.indices.set([0, 1, 2, 3]);
    // The call's records, written by an ordinary call; then the vertices are fresh again.
    matlight.applyMaterial(mesh, neutral);
    mesh.doneFlags.fill(0);
    const before = Uint8Array.from(new Uint8Array(matlight.memory.buffer));
    const beyond = matlight.memory.buffer.byteLength;
    const { exports } = matlight;
    const r = mesh.records;
    const calls = {
      outputs: () => exports.mmxApplyMaterial_(r, r + 12, r + 40, r + 52, r + 68, beyond, 0),
      lightBuffer: () => exports.mmxApplyMaterial_(beyond, r + 12, r + 40, r + 52, r + 68,
        mesh.outputsAddress, 0),
      indexList: () => exports.mmxApplyMaterialPerVertex_(r, r + 12, r + 40, r + 52, beyond,
        mesh.outputsAddress, 0),
    };
    for (const [name, call] of Object.entries(calls)) {
      assert.throws(call, WebAssembly.RuntimeError, `${name} beyond the end, simd: ${simd}`);
      // A done flag may be set before the store that traps.
      mesh.doneFlags.fill(0);
    }
    // Only the trapped calls' own stack frames, in the stack at the start of memory, changed.
    const after = new Uint8Array(matlight.memory.buffer);
    assert.equal(after.length, before.length);
    const changed = [];
    for (let b = 0; b < after.length; ++b) if (after[b] !== before[b]) changed.push(b);
    assert.ok(changed.every((b) => b < kStackBytes), `bytes ${changed.filter((b) => b >= kStackBytes)} changed`);
  }
});

test('the loader takes the scalar module where the engine has no SIMD128', async () => {
  assert.equal(simdSupported(), true, 'Node runs SIMD128');
  const validate = WebAssembly.validate;
  try {
    WebAssembly.validate = () => false;
    const matlight = await loadMatlight();
    assert.equal(matlight.simd, false);
  } finally {
    WebAssembly.validate = validate;
  }
  assert.equal((await loadMatlight()).simd, true);
});

test('a count beyond the mesh\'s index list is refused before the call', async () => {
  const matlight = await loadMatlight();
  const mesh = matlight.createMesh(4, 2);
  assert.throws(() => matlight.applyMaterial(mesh, neutral, 3), RangeError);
  assert.deepEqual([...mesh.doneFlags], [0, 0, 0, 0]);
});
