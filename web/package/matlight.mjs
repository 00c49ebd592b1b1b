// The package's entry for browsers, workers and bundlers: loads the module with fetch.
// matlight.node.mjs is Node's entry; core.mjs holds what both share.
import { fetchModule, instantiateMatlight } from './core.mjs';

export { Matlight, Mesh, simdSupported } from './core.mjs';

async function fetchUnlessFile(url) {
  if (String(url).startsWith('file:')) {
    throw new TypeError('matlight: this entry reads modules with fetch, which takes no file: ' +
      "URLs; under Node import 'matlight' (its \"node\" entry) or pass the module's bytes");
  }
  return fetchModule(url);
}

// Loads matlight.wasm where the engine has SIMD128, else matlight-scalar.wasm: both give the same
// bytes. options: simd (force one or the other), url (a module file, string or URL), module
// (a WebAssembly.Module or the module's bytes).
export function loadMatlight(options) {
  return instantiateMatlight(options, fetchUnlessFile);
}

