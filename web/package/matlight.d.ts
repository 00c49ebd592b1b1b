// Types of the matlight package: one declaration for both entries (matlight.mjs for browsers and
// bundlers, matlight.node.mjs for Node), which export the same names.

/** Where the module comes from; by default the package's own file for this engine. */
export interface LoadOptions {
  /** true: matlight.wasm (SIMD128); false: matlight-scalar.wasm. Default: what the engine runs. */
  simd?: boolean;
  /** Another module file: a URL, or as a string a URL or (under Node) a file path. */
  url?: string | URL;
  /** The module itself, compiled or as its bytes (not with `url`). */
  module?: WebAssembly.Module | ArrayBuffer | ArrayBufferView;
}

/** One material pass's inputs: scale 4 numbers, offset 3, ambient 3, colour 4 (any values). */
export interface Light {
  /** Multiplies the light (components 0-3: blue, green, red, alpha) and the ambient level (0-2). */
  scale: ArrayLike<number>;
  /** Added after the scaling. */
  offset: ArrayLike<number>;
  ambient: ArrayLike<number>;
  /** The material colour; 1.0 is full intensity. */
  colour: ArrayLike<number>;
}

/** The exports of a matlight module, for calls the loader does not make. */
export interface MatlightExports {
  readonly memory: WebAssembly.Memory;
  mmxApplyMaterial_(lightBuffer: number, filter: number, ambient: number, material: number,
    indexList: number, outputVertices: number, reserved: number): void;
  mmxApplyMaterialPerVertex_(lightBuffer: number, filter: number, ambient: number,
    material: number, indexList: number, outputVertices: number, reserved: number): void;
  /** Returns the address as a signed 32-bit number: take it `>>> 0`. */
  malloc(bytes: number): number;
  free(address: number): void;
  _initialize(): void;
  matlightLargestIndex(indices: number, count: number): number;
  matlightStackPointer(): number;
  matlightSetStackPointer(pointer: number): void;
  matlightSimd128(): number;
}

/** One loaded module: its memory, allocations in it, and the two routines on its meshes. */
export declare class Matlight {
  private constructor();
  /** true for the SIMD128 module, false for the scalar one. */
  readonly simd: boolean;
  readonly exports: MatlightExports;
  readonly memory: WebAssembly.Memory;
  /** Allocates 0 to 2^32 - 1 bytes; returns the unsigned address. RangeError: no room. */
  allocate(bytes: number): number;
  /** After a trap in a call made on `exports` directly: gives back the frame the call kept. */
  recoverFromTrap(): void;
  /** vertexCount 1 to 65536, indexCount from 0; every array zero. RangeError where not. */
  createMesh(vertexCount: number, indexCount: number): Mesh;
  /** Colours each listed vertex whose done flag is 0; `count` of the mesh's indices (all). */
  applyMaterial(mesh: Mesh, light: Light, count?: number): void;
  /** The same, leaving out every vertex whose skip flag is non-zero. */
  applyMaterialPerVertex(mesh: Mesh, light: Light, count?: number): void;
}

/**
 * A host's arrays in the module's memory. The views are renewed by the mesh after the memory
 * grows; a view kept in a variable is detached then (take it again after createMesh or
 * allocate).
 */
export declare class Mesh {
  private constructor();
  readonly vertexCount: number;
  readonly indexCount: number;
  /** Four light values per vertex (blue, green, red, alpha), 16 is unit intensity. */
  readonly lights: Int16Array;
  readonly doneFlags: Int32Array;
  readonly skipFlags: Int32Array;
  /** The 32-byte output records; bytes 16-23 of each are the two colours. */
  readonly outputs: Uint8Array;
  readonly indices: Uint16Array;
  /** Colour word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7. */
  litColour(vertex: number): number;
  highlightColour(vertex: number): number;
  readonly lightsAddress: number;
  readonly doneFlagsAddress: number;
  readonly skipFlagsAddress: number;
  readonly outputsAddress: number;
  readonly indicesAddress: number;
  /** The loader's call records (80 bytes), rewritten by every call it makes. */
  readonly recordsAddress: number;
  readonly freed: boolean;
  /** Gives the memory back; the mesh is refused from then on (TypeError), free() too. */
  free(): void;
}

/** true where the engine runs WebAssembly SIMD128. */
export declare function simdSupported(): boolean;

/** Loads the module (matlight.wasm, or matlight-scalar.wasm where there is no SIMD128). */
export declare function loadMatlight(options?: LoadOptions): Promise<Matlight>;
