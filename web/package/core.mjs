// What the package's two entries share (matlight.mjs for browsers and bundlers, matlight.node.mjs
// for Node): the loading of a module once its bytes are in, and the classes that give JavaScript
// hosts the host's arrays as typed arrays over the module's memory.
//
//   const matlight = await loadMatlight();        // the SIMD128 module, or the scalar one
//   const mesh = matlight.createMesh(vertexCount, indexCount);
//   mesh.lights.set(...); mesh.indices.set(...);  // fill the records
//   matlight.applyMaterial(mesh, { scale, offset, ambient, colour });
//   mesh.litColour(i), mesh.highlightColour(i); mesh.free();
//
// Every call is checked before anything in the module's memory changes: the mesh is this
// instance's and not freed, the light object has every field at its length, the count is in
// range and every listed index is below the mesh's vertex count. What is wrong is thrown
// (TypeError or RangeError) and nothing is written.

// The smallest module that uses a SIMD128 instruction: one function returning a v128, made by
// i32.const 0, i8x16.splat. An engine without SIMD128 does not validate it.
const simdProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version 1
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, // type section: () -> v128
  0x03, 0x02, 0x01, 0x00, // function section: one function of type 0
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b, // code: i32.const 0, i8x16.splat, end
]);

// True where the engine runs WebAssembly SIMD128.
export function simdSupported() {
  return WebAssembly.validate(simdProbe);
}

// The package's two modules, as literal URLs beside this file: bundlers see them and ship them.
function packagedModule(simd) {
  return simd ? new URL('./matlight.wasm', import.meta.url)
    : new URL('./matlight-scalar.wasm', import.meta.url);
}

// A module's bytes over fetch, for both entries.
export async function fetchModule(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`matlight: ${url} answered ${response.status}`);
  return response.arrayBuffer();
}

// The loading that both entries share; `read(url)` gives a module file's bytes.
export async function instantiateMatlight(options = {}, read) {
  if (typeof options !== 'object' || options === null) {
    throw new TypeError('matlight: options must be an object');
  }
  const { simd, url, module } = options;
  if (simd !== undefined && typeof simd !== 'boolean') {
    throw new TypeError('matlight: options.simd must be true or false');
  }
  if (url !== undefined && module !== undefined) {
    throw new TypeError('matlight: give options.url or options.module, not both');
  }
  let source = module;
  if (source === undefined) {
    if (url !== undefined && typeof url !== 'string' && !(url instanceof URL)) {
      throw new TypeError('matlight: options.url must be a string or a URL');
    }
    source = await read(url ?? packagedModule(simd ?? simdSupported()));
  } else if (!(source instanceof WebAssembly.Module || source instanceof ArrayBuffer ||
    ArrayBuffer.isView(source))) {
    throw new TypeError('matlight: options.module must be a WebAssembly.Module or bytes');
  }
  const result = await WebAssembly.instantiate(source, {});
  const instance = result instanceof WebAssembly.Instance ? result : result.instance;
  const { exports } = instance;
  for (const name of kExports) {
    if (typeof exports[name] !== 'function') {
      throw new TypeError(`matlight: the module has no ${name}: not this loader's module`);
    }
  }
  if (!(exports.memory instanceof WebAssembly.Memory)) {
    throw new TypeError('matlight: the module exports no memory');
  }
  exports._initialize();
  return new Matlight(kToken, exports);
}

const kExports = ['mmxApplyMaterial_', 'mmxApplyMaterialPerVertex_', 'malloc', 'free',
  '_initialize', 'matlightLargestIndex', 'matlightStackPointer', 'matlightSetStackPointer',
  'matlightSimd128'];
// Only the loader makes a Matlight, and only a Matlight makes a Mesh.
const kToken = Symbol('matlight');

// A mesh's arrays, one block in the module's memory: the output records first (32 bytes each),
// then four light values (8 bytes), the done flag and the skip flag (4 bytes each) per vertex,
// the call's records, and the index list (2 bytes per entry).
const kOutputRecordBytes = 32;
const kPerVertexBytes = kOutputRecordBytes + 8 + 4 + 4;
const kMaxVertices = 65536;
// The call's records: VertexLightBuffer (3 pointers), LightFilter (7 floats), AmbientLevel
// (3 floats), MaterialColour (4 floats), VertexIndexList (pointer, count); 80 bytes keep the
// index list 16-byte aligned.
const kBufferRecord = 0;
const kFilterRecord = 12;
const kAmbientRecord = 40;
const kMaterialRecord = 52;
const kListRecord = 68;
const kCallRecordBytes = 80;

// The largest block wasm32 can address, and the largest that the module's allocator takes in
// one step: it grows its heap by less than 2 GiB at a time (see Matlight#malloc).
const kMaxBytes = 2 ** 32 - 1;
const kAllocatorStep = 2 ** 31 - 2 ** 21;

function isCount(value, low, high) {
  return Number.isInteger(value) && value >= low && value <= high;
}

// The light object: every field at its length, every element a number (NaN and infinities are
// the library's to take). Checked by a test per field that the engine can inline.
function isNumbers(values, length) {
  if (typeof values !== 'object' || values === null || values.length !== length) return false;
  for (let i = 0; i < length; ++i) {
    if (typeof values[i] !== 'number') return false;
  }
  return true;
}
const kLightFields = [['scale', 4], ['offset', 3], ['ambient', 3], ['colour', 4]];
function checkLight(light) {
  if (typeof light === 'object' && light !== null && isNumbers(light.scale, 4) &&
    isNumbers(light.offset, 3) && isNumbers(light.ambient, 3) && isNumbers(light.colour, 4)) {
    return;
  }
  if (typeof light !== 'object' || light === null) {
    throw new TypeError('matlight: the light must be an object { scale, offset, ambient, colour }');
  }
  for (const [field, length] of kLightFields) {
    if (!isNumbers(light[field], length)) {
      throw new TypeError(`matlight: light.${field} must hold ${length} numbers`);
    }
  }
}

let currentViews;
let currentBuffer;

// One loaded module: its memory, allocations in it, and the two routines on meshes made here.
export class Matlight {
  #exports;
  #simd;
  #stackTop;
  // Views over the whole memory, renewed once the memory has grown (its old buffer is then
  // detached and every view over it reads as empty).
  #u8;
  #u32;
  #f32;
  #generation = 0;

  constructor(token, exports) {
    if (token !== kToken) throw new TypeError('matlight: use loadMatlight()');
    this.#exports = exports;
    this.#simd = exports.matlightSimd128() === 1;
    // Where every call starts: nothing runs in the module between calls from here.
    this.#stackTop = exports.matlightStackPointer() >>> 0;
    this.#renew();
  }

  // True for the SIMD128 module, false for the scalar one.
  get simd() {
    return this.#simd;
  }
  // The module's own exports, for calls the loader does not make (the caller checks them).
  get exports() {
    return this.#exports;
  }
  get memory() {
    return this.#exports.memory;
  }

  #renew() {
    const { buffer } = this.#exports.memory;
    this.#u8 = new Uint8Array(buffer);
    this.#u32 = new Uint32Array(buffer);
    this.#f32 = new Float32Array(buffer);
    ++this.#generation;
  }
  static {
    // The views as they are now (a detached buffer's views have length 0), as a generation
    // number that changes whenever they are renewed; and the buffer they are over.
    currentViews = (matlight) => {
      if (matlight.#u8.length === 0) matlight.#renew();
      return matlight.#generation;
    };
    currentBuffer = (matlight) => matlight.#u8.buffer;
  }

  // The module's allocator grows its heap in steps below 2 GiB; one failed step turns its
  // contiguous growth off for good. A larger block is reached by first growing the heap's free
  // top with blocks below that size, each given back at once.
  #malloc(bytes) {
    const { malloc, free, memory } = this.#exports;
    let top = 0;
    while (bytes - top > kAllocatorStep) {
      const step = top + kAllocatorStep;
      const address = malloc(step) >>> 0;
      if (address === 0) return 0;
      // The step came from the top of the heap only if it ends near the end of memory.
      const atTop = address + step + 2 * 2 ** 20 >= memory.buffer.byteLength;
      free(address);
      if (!atTop) return 0;
      top = step;
    }
    return malloc(bytes) >>> 0;
  }

  // Allocates `bytes` (0 to 4 GiB - 1) in the module's memory and returns its address, an
  // unsigned number; throws a RangeError where there is no room. exports.free gives it back.
  allocate(bytes) {
    if (!isCount(bytes, 0, kMaxBytes)) {
      throw new RangeError(`matlight: cannot allocate ${bytes} bytes (want 0 to ${kMaxBytes})`);
    }
    const address = this.#malloc(Math.max(bytes, 1));
    if (address === 0) throw new RangeError(`matlight: no room for ${bytes} bytes`);
    currentViews(this);
    return address;
  }

  // After a trap in a call made on `exports` directly: the stack pointer back where calls start
  // (the trapped call never gave its stack frame back). The loader's own calls do this themselves.
  recoverFromTrap() {
    this.#exports.matlightSetStackPointer(this.#stackTop);
  }

  // A mesh of `vertexCount` vertices (1 to 65536) and an index list of `indexCount` entries, all
  // of it zero.
  createMesh(vertexCount, indexCount) {
    if (!isCount(vertexCount, 1, kMaxVertices)) {
      throw new RangeError(`matlight: vertexCount is ${vertexCount}; want 1 to ${kMaxVertices}`);
    }
    if (!isCount(indexCount, 0, kMaxBytes)) {
      throw new RangeError(`matlight: indexCount is ${indexCount}; want an integer from 0`);
    }
    const bytes = kPerVertexBytes * vertexCount + kCallRecordBytes + 2 * indexCount;
    if (bytes > kMaxBytes) throw new RangeError(`matlight: no room for ${bytes} bytes`);
    const base = this.allocate(bytes);
    this.#u8.fill(0, base, base + bytes);
    return new Mesh(kToken, this, base, vertexCount, indexCount);
  }

  // Colours every listed vertex whose done flag is 0. light: { scale: [4], offset: [3],
  // ambient: [3], colour: [4] }; count: how many of the mesh's indices are listed (all of them
  // by default).
  applyMaterial(mesh, light, count) {
    this.#call(this.#exports.mmxApplyMaterial_, mesh, light, count);
  }

  // The same, leaving out every vertex whose skip flag is non-zero.
  applyMaterialPerVertex(mesh, light, count) {
    this.#call(this.#exports.mmxApplyMaterialPerVertex_, mesh, light, count);
  }

  #call(routine, mesh, light, count) {
    const m = meshState(mesh, this);
    if (count === undefined) count = m.indexCount;
    else if (!isCount(count, 0, m.indexCount)) {
      throw new RangeError(`matlight: ${count} indices listed, the mesh holds ${m.indexCount}`);
    }
    checkLight(light);
    const exports = this.#exports;
    if (count > 0 && exports.matlightLargestIndex(m.indices, count) >>> 0 >= m.vertexCount) {
      throw firstBadIndex(this, m, count);
    }
    currentViews(this);
    const u32 = this.#u32;
    const f32 = this.#f32;
    const r = m.records;
    const w = r >>> 2;
    u32[w] = m.lights;
    u32[w + 1] = m.doneFlags;
    u32[w + 2] = m.skipFlags;
    const { scale, offset, ambient, colour } = light;
    const filter = w + kFilterRecord / 4;
    f32[filter] = scale[0];
    f32[filter + 1] = scale[1];
    f32[filter + 2] = scale[2];
    f32[filter + 3] = scale[3];
    f32[filter + 4] = offset[0];
    f32[filter + 5] = offset[1];
    f32[filter + 6] = offset[2];
    const a = w + kAmbientRecord / 4;
    f32[a] = ambient[0];
    f32[a + 1] = ambient[1];
    f32[a + 2] = ambient[2];
    const c = w + kMaterialRecord / 4;
    f32[c] = colour[0];
    f32[c + 1] = colour[1];
    f32[c + 2] = colour[2];
    f32[c + 3] = colour[3];
    u32[w + kListRecord / 4] = m.indices;
    u32[w + kListRecord / 4 + 1] = count;
    // Every call starts at the top of the stack: frames kept by calls on the exports that
    // trapped are given back here.
    exports.matlightSetStackPointer(this.#stackTop);
    try {
      routine(r, r + kFilterRecord, r + kAmbientRecord, r + kMaterialRecord, r + kListRecord,
        m.outputs, 0);
    } catch (error) {
      this.recoverFromTrap();
      throw error;
    }
  }
}

// The first listed index at or beyond the vertex count, as the error that names it.
function firstBadIndex(matlight, m, count) {
  currentViews(matlight);
  const list = new Uint16Array(currentBuffer(matlight), m.indices, count);
  const at = list.findIndex((index) => index >= m.vertexCount);
  return new RangeError(`matlight: indices[${at}] is ${list[at]}; the mesh has ` +
    `${m.vertexCount} vertices`);
}

// A mesh's state, reached only through meshState(), which refuses what is not a live mesh of
// the given instance.
let meshState;

// A host's arrays in the module's memory: lights (four 16-bit light values per vertex, 16 is
// unit intensity), done and skip flags, the 32-byte output records and the index list. The
// views are typed arrays over the module's memory, renewed here once it has grown: take them
// from the mesh again after anything that allocates (createMesh, allocate).
export class Mesh {
  #m;

  static {
    meshState = (mesh, owner) => {
      if (!(typeof mesh === 'object' && mesh !== null && #m in mesh)) {
        throw new TypeError('matlight: not a mesh (use createMesh)');
      }
      const m = mesh.#m;
      if (m.owner !== owner) throw new TypeError('matlight: a mesh of another matlight instance');
      if (m.freed) throw new TypeError('matlight: the mesh has been freed');
      return m;
    };
  }

  constructor(token, owner, base, vertexCount, indexCount) {
    if (token !== kToken) throw new TypeError('matlight: use matlight.createMesh()');
    const outputs = base;
    const lights = outputs + kOutputRecordBytes * vertexCount;
    const doneFlags = lights + 8 * vertexCount;
    const skipFlags = doneFlags + 4 * vertexCount;
    const records = skipFlags + 4 * vertexCount;
    const indices = records + kCallRecordBytes;
    this.#m = { owner, freed: false, vertexCount, indexCount, base, outputs, lights, doneFlags,
      skipFlags, records, indices, generation: -1, views: null };
  }

  #live() {
    const m = this.#m;
    if (m.freed) throw new TypeError('matlight: the mesh has been freed');
    const generation = currentViews(m.owner);
    if (m.generation !== generation) {
      const buffer = currentBuffer(m.owner);
      m.views = {
        lights: new Int16Array(buffer, m.lights, 4 * m.vertexCount),
        doneFlags: new Int32Array(buffer, m.doneFlags, m.vertexCount),
        skipFlags: new Int32Array(buffer, m.skipFlags, m.vertexCount),
        outputs: new Uint8Array(buffer, m.outputs, kOutputRecordBytes * m.vertexCount),
        colours: new Uint32Array(buffer, m.outputs, 8 * m.vertexCount),
        indices: new Uint16Array(buffer, m.indices, m.indexCount),
      };
      m.generation = generation;
    }
    return m.views;
  }

  get vertexCount() {
    return this.#m.vertexCount;
  }
  get indexCount() {
    return this.#m.indexCount;
  }
  get lights() {
    return this.#live().lights;
  }
  get doneFlags() {
    return this.#live().doneFlags;
  }
  get skipFlags() {
    return this.#live().skipFlags;
  }
  // The whole records, bytes 16-23 of each being the two colours.
  get outputs() {
    return this.#live().outputs;
  }
  get indices() {
    return this.#live().indices;
  }
  // Colour words: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
  litColour(vertex) {
    return this.#colourWord(vertex, 4);
  }
  highlightColour(vertex) {
    return this.#colourWord(vertex, 5);
  }
  #colourWord(vertex, word) {
    const { colours } = this.#live();
    if (!isCount(vertex, 0, this.#m.vertexCount - 1)) {
      throw new RangeError(`matlight: vertex ${vertex}; the mesh has ${this.#m.vertexCount}`);
    }
    return colours[8 * vertex + word];
  }

  // The arrays' addresses in the module's memory (unsigned), for calls on the module's exports.
  get lightsAddress() {
    return this.#m.lights;
  }
  get doneFlagsAddress() {
    return this.#m.doneFlags;
  }
  get skipFlagsAddress() {
    return this.#m.skipFlags;
  }
  get outputsAddress() {
    return this.#m.outputs;
  }
  get indicesAddress() {
    return this.#m.indices;
  }
  // The loader's call records (80 bytes), rewritten by every call it makes.
  get recordsAddress() {
    return this.#m.records;
  }
  get freed() {
    return this.#m.freed;
  }

  // Gives the mesh's memory back; a freed mesh is refused everywhere, a second free() too.
  free() {
    const m = this.#m;
    if (m.freed) throw new TypeError('matlight: the mesh has been freed already');
    m.freed = true;
    m.views = null;
    m.owner.exports.free(m.base);
  }
}
