// The module for JavaScript hosts, through its loader: what it imports and exports, the bytes it
// writes (the same from the SIMD128 and the scalar module), values that must not trap, addresses
// outside its memory that must, the loader's choice of module and the ways to hand it one, the
// misuse it refuses before anything changes, addresses past 2 GiB, the stack after traps, and
// the overlaps of arrays that both modules take alike.
// Run as: node --test module.test.mjs, with MATLIGHT_PACKAGE_DIR naming the package's folder.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const packageDir = process.env.MATLIGHT_PACKAGE_DIR;
assert.ok(packageDir, 'MATLIGHT_PACKAGE_DIR names the package folder');
const { loadMatlight, simdSupported, Mesh } = await import(
  pathToFileURL(path.join(packageDir, 'matlight.node.mjs')).href);

const moduleFiles = ['matlight.wasm', 'matlight-scalar.wasm'];
// The modules' stack, first in memory (web/CMakeLists.txt).
const kStackBytes = 65536;
const both = [true, false];
const neutral = { scale: [1, 1, 1, 1], offset: [0, 0, 0], ambient: [0, 0, 0], colour: [1, 1, 1, 1] };

test('each module imports nothing and exports the two routines, memory, malloc, free and the loader\'s helpers', async () => {
  for (const file of moduleFiles) {
    const module = await WebAssembly.compile(await readFile(path.join(packageDir, file)));
    assert.deepEqual(WebAssembly.Module.imports(module), [], file);
    const exports = WebAssembly.Module.exports(module).map((e) => `${e.name}:${e.kind}`).sort();
    assert.deepEqual(exports, ['_initialize:function', 'free:function', 'malloc:function',
      'matlightLargestIndex:function', 'matlightSetStackPointer:function',
      'matlightSimd128:function', 'matlightStackPointer:function', 'memory:memory',
      'mmxApplyMaterialPerVertex_:function', 'mmxApplyMaterial_:function'], file);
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
    const r = mesh.recordsAddress;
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

// Misuse the loader refuses, each with the error it throws; the memory is compared byte for byte
// before and after. Each case's `arrange` makes what it needs and returns the misuse.
const light4 = { ...neutral, colour: [0.2, 0.6, 0.9, 1] };
const misuse = [
  ['a freed mesh, its memory reused by a live one', TypeError, /freed/, (m) => {
    const mesh = m.createMesh(4, 4);
    mesh.free();
    m.createMesh(4, 4).indices.set([0, 1, 2, 3]);
    return () => m.applyMaterial(mesh, neutral);
  }],
  ['free() twice', TypeError, /freed already/, (m) => {
    const mesh = m.createMesh(4, 4);
    mesh.free();
    return () => mesh.free();
  }],
  ['a freed mesh\'s views and colours', TypeError, /freed/, (m) => {
    const mesh = m.createMesh(4, 4);
    mesh.free();
    return () => mesh.lights;
  }],
  ['a mesh of another instance', TypeError, /another matlight instance/, (m, other) => {
    const mesh = other.createMesh(4, 4);
    return () => m.applyMaterial(mesh, neutral);
  }],
  ['something that is not a mesh', TypeError, /not a mesh/, (m) => {
    const mesh = m.createMesh(4, 4);
    const { vertexCount, indexCount, lightsAddress } = mesh;
    return () => m.applyMaterial({ vertexCount, indexCount, lightsAddress }, neutral);
  }],
  ['createMesh(3): no index count', RangeError, /indexCount/, (m) => () => m.createMesh(3)],
  ['createMesh(NaN, 3)', RangeError, /vertexCount/, (m) => () => m.createMesh(NaN, 3)],
  ['createMesh(1.5, 2)', RangeError, /vertexCount/, (m) => () => m.createMesh(1.5, 2)],
  ['createMesh(0, 1)', RangeError, /vertexCount/, (m) => () => m.createMesh(0, 1)],
  ['createMesh(65537, 1)', RangeError, /vertexCount/, (m) => () => m.createMesh(65537, 1)],
  ['createMesh(1e8, 1)', RangeError, /vertexCount/, (m) => () => m.createMesh(1e8, 1)],
  ['createMesh("4", 4)', RangeError, /vertexCount/, (m) => () => m.createMesh('4', 4)],
  ['createMesh(4, -1)', RangeError, /indexCount/, (m) => () => m.createMesh(4, -1)],
  ['createMesh(4, 2.5)', RangeError, /indexCount/, (m) => () => m.createMesh(4, 2.5)],
  ['createMesh(4, 2 ** 31): more than 4 GiB', RangeError, /no room/,
    (m) => () => m.createMesh(4, 2 ** 31)],
  ['index 4 in a 4-vertex mesh', RangeError, /indices\[3\] is 4; the mesh has 4 vertices/, (m) => {
    const mesh = m.createMesh(4, 4);
    mesh.indices.set([0, 1, 2, 4]);
    return () => m.applyMaterial(mesh, light4);
  }],
  ['index 65535 in a 3-vertex mesh, per vertex', RangeError, /indices\[1\] is 65535/, (m) => {
    const mesh = m.createMesh(3, 3);
    mesh.indices.set([2, 65535, 7]);
    return () => m.applyMaterialPerVertex(mesh, light4);
  }],
  ['a bad index beyond the count is not listed: the first listed one is named', RangeError,
    /indices\[0\] is 9/, (m) => {
      const mesh = m.createMesh(4, 4);
      mesh.indices.set([9, 0, 0, 8]);
      return () => m.applyMaterial(mesh, light4, 2);
    }],
  ...[['count 5 of 4', 5], ['count -1', -1], ['count 1.5', 1.5], ['count "2"', '2']].map(
    ([name, count]) => [name, RangeError, /indices listed/, (m) => {
      const mesh = m.createMesh(4, 4);
      return () => m.applyMaterial(mesh, light4, count);
    }]),
  ...[['a colour of three components', { ...light4, colour: [0.2, 0.6, 0.9] }, /light.colour/],
    ['a light without ambient', { scale: [1, 1, 1, 1], offset: [0, 0, 0], colour: [1, 1, 1, 1] },
      /light.ambient/],
    ['a scale of five', { ...light4, scale: [1, 1, 1, 1, 1] }, /light.scale/],
    ['an offset holding a string', { ...light4, offset: [0, '0', 0] }, /light.offset/],
    ['a null light', null, /the light must be an object/],
  ].map(([name, light, message]) => [name, TypeError, message, (m) => {
    const mesh = m.createMesh(4, 4);
    mesh.indices.set([0, 1, 2, 3]);
    return () => m.applyMaterial(mesh, light);
  }]),
  ...[4, -1, 1.5, '0'].map((vertex) => [`litColour(${JSON.stringify(vertex)}) of 4 vertices`,
    RangeError, /vertex/, (m) => {
      const mesh = m.createMesh(4, 4);
      return () => mesh.highlightColour(vertex) + mesh.litColour(vertex);
    }]),
  ['allocate(2 ** 32)', RangeError, /cannot allocate/, (m) => () => m.allocate(2 ** 32)],
  ['a Mesh made by hand', TypeError, /createMesh/, () => () => new Mesh()],
];

test('misuse is refused with an error before anything in the memory changes', async () => {
  for (const simd of both) {
    const [matlight, other] = await Promise.all([loadMatlight({ simd }), loadMatlight({ simd })]);
    for (const [name, errorClass, message, arrange] of misuse) {
      const act = arrange(matlight, other);
      const before = Uint8Array.from(new Uint8Array(matlight.memory.buffer));
      assert.throws(act, (error) => error instanceof errorClass && message.test(error.message),
        `${name}, simd: ${simd}`);
      assert.ok(Buffer.from(new Uint8Array(matlight.memory.buffer)).equals(Buffer.from(before)),
        `${name}: the memory changed, simd: ${simd}`);
    }
  }
});

test('a mesh is zero, however its memory was used before, and never shares it with a live one', async () => {
  const matlight = await loadMatlight();
  const first = matlight.createMesh(16, 16);
  first.lights.fill(99);
  first.skipFlags.fill(1);
  first.indices.set(Array.from({ length: 16 }, (_, i) => 15 - i));
  matlight.applyMaterial(first, neutral);
  const kept = { lights: first.lightsAddress, outputs: first.outputsAddress };
  first.free();
  const second = matlight.createMesh(16, 16);
  for (const view of ['lights', 'doneFlags', 'skipFlags', 'outputs', 'indices']) {
    assert.ok(second[view].every((v) => v === 0), view);
  }
  assert.equal(second.litColour(15), 0);
  // A second free() of the first mesh was refused above; the next mesh is not the live one's.
  const third = matlight.createMesh(16, 16);
  assert.ok(third.outputsAddress >= second.indicesAddress + 32 ||
    second.outputsAddress >= third.indicesAddress + 32);
  assert.ok(kept.lights > 0 && kept.outputs > 0);
});

test('addresses past 2 GiB are unsigned and blocks of 2 GiB and more are given', async () => {
  const matlight = await loadMatlight();
  // Only touched pages take memory: the blocks below are never written.
  const big = matlight.allocate(2 ** 31 + 2 ** 29);
  assert.ok(big > 0 && big + 2 ** 31 + 2 ** 29 <= matlight.memory.buffer.byteLength, `${big}`);
  const mesh = matlight.createMesh(3, 3);
  assert.ok(mesh.outputsAddress > 2 ** 31, `${mesh.outputsAddress}`);
  assert.ok(mesh.indicesAddress + 6 <= matlight.memory.buffer.byteLength);
  mesh.lights.set([16, 16, 16, 16, 32, 8, 0, 16, 0, 0, 0, 0]);
  mesh.indices.set([0, 1, 2]);
  matlight.applyMaterial(mesh, { scale: [1, 1, 1, 1], offset: [0, 0, 0],
    ambient: [0.1, 0.1, 0.1], colour: [0.2, 0.6, 0.9, 1] });
  assert.deepEqual([0, 1, 2].map((i) => [mesh.litColour(i), mesh.highlightColour(i)]),
    EXPECTED_EXAMPLE);
  assert.throws(() => matlight.allocate(2 ** 31), RangeError, 'no room past 4 GiB');
});

test('views kept by the mesh are renewed when the memory grows', async () => {
  const matlight = await loadMatlight();
  const mesh = matlight.createMesh(4, 4);
  const kept = mesh.lights;
  kept.set([1, 2, 3, 4]);
  matlight.allocate(16 * 2 ** 20);
  // The kept view is over the buffer the memory had: detached, it holds nothing.
  assert.equal(kept.length, 0);
  assert.deepEqual([...mesh.lights.subarray(0, 4)], [1, 2, 3, 4]);
  assert.equal(mesh.lights.buffer, matlight.memory.buffer);
});

test('after traps the stack pointer is back where calls start, by recoverFromTrap or the next loader call', async () => {
  for (const simd of both) {
    const matlight = await loadMatlight({ simd });
    const { exports } = matlight;
    const start = exports.matlightStackPointer();
    const mesh = matlight.createMesh(4, 4);
    mesh.indices.set([0, 1, 2, 3]);
    matlight.applyMaterial(mesh, neutral);
    const r = mesh.recordsAddress;
    const beyond = matlight.memory.buffer.byteLength;
    // Far more traps than the stack has frames for.
    for (let i = 0; i < 4000; ++i) {
      mesh.doneFlags.fill(0);
      assert.throws(() => exports.mmxApplyMaterial_(r, r + 12, r + 40, r + 52, r + 68, beyond, 0),
        WebAssembly.RuntimeError);
      if (i === 0) assert.ok(exports.matlightStackPointer() < start, 'the frame stays behind');
      matlight.recoverFromTrap();
    }
    assert.equal(exports.matlightStackPointer(), start);
    mesh.doneFlags.fill(0);
    matlight.applyMaterial(mesh, neutral);
    assert.deepEqual([...mesh.doneFlags], [1, 1, 1, 1], `simd: ${simd}`);

    // Without recovery the frames pile up until even a valid call on the exports traps; the
    // loader's next call starts at the top of the stack again.
    for (let i = 0; i < 4000; ++i) {
      mesh.doneFlags.fill(0);
      try {
        exports.mmxApplyMaterialPerVertex_(r, r + 12, r + 40, r + 52, beyond, mesh.outputsAddress, 0);
      } catch (error) {
        assert.ok(error instanceof WebAssembly.RuntimeError);
      }
    }
    mesh.doneFlags.fill(0);
    assert.throws(() => exports.mmxApplyMaterial_(r, r + 12, r + 40, r + 52, r + 68,
      mesh.outputsAddress, 0), WebAssembly.RuntimeError, 'the stack is worn through');
    mesh.doneFlags.fill(0);
    matlight.applyMaterial(mesh, neutral);
    assert.deepEqual([...mesh.doneFlags], [1, 1, 1, 1], `simd: ${simd}`);
    assert.equal(exports.matlightStackPointer(), start);
  }
});

test('the module is taken from a path, a URL, its bytes or compiled, and tells which it is', async () => {
  for (const [simd, file] of [[true, 'matlight.wasm'], [false, 'matlight-scalar.wasm']]) {
    const filePath = path.join(packageDir, file);
    const bytes = await readFile(filePath);
    const sources = {
      path: { url: filePath },
      'file: URL as a string': { url: pathToFileURL(filePath).href },
      URL: { url: pathToFileURL(filePath) },
      bytes: { module: new Uint8Array(bytes) },
      ArrayBuffer: { module: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length) },
      'WebAssembly.Module': { module: await WebAssembly.compile(bytes) },
    };
    for (const [name, options] of Object.entries(sources)) {
      const matlight = await loadMatlight(options);
      assert.equal(matlight.simd, simd, `${file} from ${name}`);
    }
  }
  for (const [name, options] of Object.entries({
    'url and module': { url: 'a.wasm', module: new Uint8Array(8) },
    'a number as url': { url: 3 },
    'a string as module': { module: 'matlight.wasm' },
    'simd as a string': { simd: 'yes' },
  })) {
    await assert.rejects(loadMatlight(options), TypeError, name);
  }
  await assert.rejects(loadMatlight({ module: await WebAssembly.compile(simdProbeModule()) }),
    /not this loader's module/);

  // Over http, from a server of this process's own on the loopback address.
  const server = http.createServer(async (request, response) => {
    const name = path.basename(request.url);
    if (!moduleFiles.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': 'application/wasm' });
    response.end(await readFile(path.join(packageDir, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const base = `http://127.0.0.1:${server.address().port}/`;
    assert.equal((await loadMatlight({ url: `${base}matlight-scalar.wasm` })).simd, false);
    assert.equal((await loadMatlight({ url: new URL('matlight.wasm', base) })).simd, true);
    await assert.rejects(loadMatlight({ url: `${base}missing.wasm` }), /answered 404/);
  } finally {
    server.close();
  }
});

test('the browser entry imports nothing of Node\'s, and takes bytes where fetch cannot read', async () => {
  const importsOf = async (file) => {
    const text = await readFile(path.join(packageDir, file), 'utf8');
    const found = text.matchAll(/^(?:import|export)\b[^;]*?from\s+'([^']+)'|\bimport\(\s*'([^']+)'/gm);
    return [...found].map((m) => m[1] ?? m[2]).sort();
  };
  assert.deepEqual(await importsOf('matlight.mjs'), ['./core.mjs', './core.mjs']);
  assert.deepEqual(await importsOf('core.mjs'), []);
  assert.deepEqual(await importsOf('matlight.node.mjs'), ['./core.mjs', './core.mjs',
    'node:fs/promises']);
  const browser = await import(pathToFileURL(path.join(packageDir, 'matlight.mjs')).href);
  await assert.rejects(browser.loadMatlight(), /fetch, which takes no file: URLs/);
  const bytes = await readFile(path.join(packageDir, 'matlight-scalar.wasm'));
  assert.equal((await browser.loadMatlight({ module: bytes })).simd, false);
});

// A module of one function and nothing else.
function simdProbeModule() {
  return new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60,
    0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0x0a, 0x04, 0x01, 0x02, 0x00, 0x0b]);
}

test('the largest listed index, for every length to 80, the largest at every place, any alignment', async () => {
  for (const simd of both) {
    const matlight = await loadMatlight({ simd });
    const { exports } = matlight;
    const base = matlight.allocate(2 * 96);
    for (let skew = 0; skew < 8; ++skew) {
      const address = base + 2 * skew;
      for (let count = 0; count <= 80; ++count) {
        const list = new Uint16Array(matlight.memory.buffer, address, count);
        for (let i = 0; i < count; ++i) list[i] = (i * 13) % 50;
        const plain = list.reduce((a, b) => Math.max(a, b), 0);
        assert.equal(exports.matlightLargestIndex(address, count), plain, `${count} of ${skew}`);
        for (const largest of [50, 32768, 65535]) {
          for (let at = 0; at < count; ++at) {
            const kept = list[at];
            list[at] = largest;
            assert.equal(exports.matlightLargestIndex(address, count), largest,
              `simd ${simd}: ${largest} at ${at} of ${count}, skew ${skew}`);
            list[at] = kept;
          }
        }
        // An entry past the count is not read.
        new Uint16Array(matlight.memory.buffer, address + 2 * count, 1)[0] = 65535;
        assert.equal(exports.matlightLargestIndex(address, count), plain);
      }
    }
  }
});

// The overlaps the library takes: arrays in the bytes of the output records that the routines
// never write (bytes 0-15 and 24-31), or in the records of vertices that are not listed, and the
// skip flags being the done flags. Both modules write there what they write with every array
// apart.
test('allowed overlaps give the bytes of separate arrays, from both modules', async () => {
  const vertexCount = 64;
  const listed = 32; // vertices 0-31 are listed; the records of 32-63 hold the other arrays
  const list = Array.from({ length: 100 }, (_, i) => (i * 11 + (i >> 3)) % listed);
  const lights = Array.from({ length: 4 * vertexCount }, (_, i) => ((i * 2749) % 70) - 3);
  const light = { scale: [0.5, 1, 2, 0.75], offset: [0.1, -0.006, 0.35], ambient: [0.25, 0.1, 0.05],
    colour: [0.7, 0.75, 0.5, 0.5] };
  const records = [];
  for (const simd of both) {
    const matlight = await loadMatlight({ simd });
    const { exports } = matlight;
    for (const overlapping of [false, true]) {
      for (const perVertex of [false, true]) {
        const outputs = matlight.allocate(32 * vertexCount + 4096);
        const unlisted = (vertex) => outputs + 32 * vertex;
        const spare = outputs + 32 * vertexCount;
        // Where each array goes: in the records, or after them, apart.
        const at = overlapping ? {
          lights: unlisted(32), done: unlisted(48), skip: unlisted(48), indices: unlisted(56),
          filter: unlisted(63), buffer: outputs, ambient: outputs + 32, material: outputs + 64,
          list: outputs + 24 + 96,
        } : {
          lights: spare, done: spare + 512, skip: spare + 768, indices: spare + 1024,
          filter: spare + 1280, buffer: spare + 1312, ambient: spare + 1328, material: spare + 1344,
          list: spare + 1360,
        };
        const memory = matlight.memory.buffer;
        new Uint8Array(memory, outputs, 32 * vertexCount + 4096).fill(0);
        new Int16Array(memory, at.lights, lights.length).set(lights);
        const done = new Int32Array(memory, at.done, vertexCount);
        for (let v = 0; v < vertexCount; v += 5) done[v] = 1;
        // The skip flags: the done flags themselves, or a copy of them.
        if (!overlapping) new Int32Array(memory, at.skip, vertexCount).set(done);
        new Uint16Array(memory, at.indices, list.length).set(list);
        new Float32Array(memory, at.filter, 7).set([...light.scale, ...light.offset]);
        new Float32Array(memory, at.ambient, 3).set(light.ambient);
        new Float32Array(memory, at.material, 4).set(light.colour);
        new Uint32Array(memory, at.buffer, 3).set([at.lights, at.done, at.skip]);
        new Uint32Array(memory, at.list, 2).set([at.indices, list.length]);
        const routine = perVertex ? exports.mmxApplyMaterialPerVertex_ : exports.mmxApplyMaterial_;
        routine(at.buffer, at.filter, at.ambient, at.material, at.list, outputs, 0);
        const words = new Uint32Array(memory, outputs, 8 * listed);
        records.push({
          name: `simd ${simd}, overlapping ${overlapping}, per vertex ${perVertex}`,
          perVertex,
          colours: Array.from({ length: listed }, (_, v) => [words[8 * v + 4], words[8 * v + 5]]),
          done: Array.from(new Int32Array(memory, at.done, listed)),
        });
        exports.free(outputs);
      }
    }
  }
  for (const perVertex of [false, true]) {
    const [first, ...others] = records.filter((r) => r.perVertex === perVertex);
    assert.ok(first.done.some((flag, v) => flag === 1 && v % 5 !== 0), 'something was coloured');
    for (const other of others) {
      assert.deepEqual(other.colours, first.colours, `${other.name} against ${first.name}`);
      assert.deepEqual(other.done, first.done, `${other.name} against ${first.name}`);
    }
  }
});
