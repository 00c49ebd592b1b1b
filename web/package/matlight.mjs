// Loads matlight's WebAssembly module and gives JavaScript hosts the host's arrays as typed arrays
// over the module's memory. Works in browsers and in Node.
//
//   const matlight = await loadMatlight();        // the SIMD128 module, or the scalar one
//   const mesh = matlight.createMesh(vertexCount, indexCount);
//   mesh.lights.set(...); mesh.indices.set(...);  // fill the records
//   matlight.applyMaterial(mesh, { scale, offset, ambient, colour });
//   mesh.litColour(i), mesh.highlightColour(i); mesh.free();
//
// Nothing is validated that the library itself does not validate: every listed index must be
// below the mesh's vertex count. A pointer outside the module's memory traps (RuntimeError).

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

async function readModule(url) {
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`matlight: ${url} answered ${response.status}`);
  return response.arrayBuffer();
}

// Loads matlight.wasm where the engine has SIMD128, else matlight-scalar.wasm: both give the same
// bytes. options.simd forces one or the other; options.url names another module file.
export async function loadMatlight(options = {}) {
  const simd = options.simd ?? simdSupported();
  const name = simd ? './matlight.wasm' : './matlight-scalar.wasm';
  const url = options.url ?? new URL(name, import.meta.url);
  const { instance } = await WebAssembly.instantiate(await readModule(url), {});
  instance.exports._initialize?.();
  return new Matlight(instance.exports, simd);
}

const kOutputRecordBytes = 32;
const kLitColourOffset = 16;
// The call's records, in one block: VertexLightBuffer (3 pointers), LightFilter (7 floats),
// AmbientLevel (3 floats), MaterialColour (4 floats), VertexIndexList (pointer, count).
const kBufferRecord = 0;
const kFilterRecord = 12;
const kAmbientRecord = 40;
const kMaterialRecord = 52;
const kListRecord = 68;
const kCallRecordBytes = 76;

export class Matlight {
  constructor(exports, simd) {
    this.exports = exports;
    this.simd = simd;
  }

  // The module's memory as it is now; a view made before an allocation may have been detached.
  get memory() {
    return this.exports.memory;
  }

  // Allocates `bytes` in the module's memory; throws a RangeError where there is no room.
  allocate(bytes) {
    const address = this.exports.malloc(Math.max(bytes, 1));
    if (address === 0) throw new RangeError(`matlight: no room for ${bytes} bytes`);
    return address;
  }

  createMesh(vertexCount, indexCount) {
    return new Mesh(this, vertexCount, indexCount);
  }

  // Colours every listed vertex whose done flag is 0. light: { scale: [4], offset: [3],
  // ambient: [3], colour: [4] }; count: how many of the mesh's indices are listed.
  applyMaterial(mesh, light, count = mesh.indexCount) {
    this.#call(this.exports.mmxApplyMaterial_, mesh, light, count);
  }

  // The same, leaving out every vertex whose skip flag is non-zero.
  applyMaterialPerVertex(mesh, light, count = mesh.indexCount) {
    this.#call(this.exports.mmxApplyMaterialPerVertex_, mesh, light, count);
  }

  #call(routine, mesh, light, count) {
    if (!(count >= 0 && count <= mesh.indexCount)) {
      throw new RangeError(`matlight: ${count} indices listed, the mesh holds ${mesh.indexCount}`);
    }
    const records = mesh.records;
    const words = new Uint32Array(this.memory.buffer, records, kCallRecordBytes / 4);
    const floats = new Float32Array(this.memory.buffer, records, kCallRecordBytes / 4);
    words.set([mesh.lightsAddress, mesh.doneFlagsAddress, mesh.skipFlagsAddress], kBufferRecord / 4);
    floats.set(light.scale.slice(0, 4), kFilterRecord / 4);
    floats.set(light.offset.slice(0, 3), kFilterRecord / 4 + 4);
    floats.set(light.ambient.slice(0, 3), kAmbientRecord / 4);
    floats.set(light.colour.slice(0, 4), kMaterialRecord / 4);
    words.set([mesh.indicesAddress, count], kListRecord / 4);
    routine(records + kBufferRecord, records + kFilterRecord, records + kAmbientRecord,
      records + kMaterialRecord, records + kListRecord, mesh.outputsAddress, 0);
  }
}

// A host's arrays in the module's memory: lights (four 16-bit light values per vertex, 16 is
// unit intensity), done and skip flags, the 32-byte output records and the index list.
export class Mesh {
  constructor(matlight, vertexCount, indexCount) {
    this.matlight = matlight;
    this.vertexCount = vertexCount;
    this.indexCount = indexCount;
    this.lightsAddress = matlight.allocate(8 * vertexCount);
    this.doneFlagsAddress = matlight.allocate(4 * vertexCount);
    this.skipFlagsAddress = matlight.allocate(4 * vertexCount);
    this.outputsAddress = matlight.allocate(kOutputRecordBytes * vertexCount);
    this.indicesAddress = matlight.allocate(2 * indexCount);
    this.records = matlight.allocate(kCallRecordBytes);
    this.doneFlags.fill(0);
    this.skipFlags.fill(0);
  }

  get #buffer() {
    return this.matlight.memory.buffer;
  }
  get lights() {
    return new Int16Array(this.#buffer, this.lightsAddress, 4 * this.vertexCount);
  }
  get doneFlags() {
    return new Int32Array(this.#buffer, this.doneFlagsAddress, this.vertexCount);
  }
  get skipFlags() {
    return new Int32Array(this.#buffer, this.skipFlagsAddress, this.vertexCount);
  }
  // The whole records, bytes 16-23 of each being the two colours.
  get outputs() {
    return new Uint8Array(this.#buffer, this.outputsAddress, kOutputRecordBytes * this.vertexCount);
  }
  get indices() {
    return new Uint16Array(this.#buffer, this.indicesAddress, this.indexCount);
  }
  // Colour words: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
  litColour(vertex) {
    return this.#colourWord(vertex, 0);
  }
  highlightColour(vertex) {
    return this.#colourWord(vertex, 4);
  }
  #colourWord(vertex, offset) {
    const address = this.outputsAddress + vertex * kOutputRecordBytes + kLitColourOffset + offset;
    return new DataView(this.#buffer).getUint32(address, true);
  }

  free() {
    for (const address of [this.lightsAddress, this.doneFlagsAddress, this.skipFlagsAddress,
      this.outputsAddress, this.indicesAddress, this.records]) {
      this.matlight.exports.free(address);
    }
  }
}
