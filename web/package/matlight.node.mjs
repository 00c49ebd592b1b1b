// The package's entry under Node: as matlight.mjs, but reading the module files from the file
// system (file: URLs and paths) and anything else with fetch.
import { readFile } from 'node:fs/promises';
import { fetchModule, instantiateMatlight } from './core.mjs';

export { Matlight, Mesh, simdSupported } from './core.mjs';

// A URL (string or URL) with a scheme of two letters or more; anything else is a file path (a
// drive letter is one letter).
const kUrlScheme = /^[a-z][a-z0-9+.-]+:/i;

async function readModule(url) {
  const isFile = url instanceof URL ? url.protocol === 'file:' : !kUrlScheme.test(url) ||
    url.startsWith('file:');
  if (!isFile) return fetchModule(url);
  return readFile(typeof url === 'string' && url.startsWith('file:') ? new URL(url) : url);
}

// Loads matlight.wasm where the engine has SIMD128, else matlight-scalar.wasm: both give the same
// bytes. options: simd (force one or the other), url (a module file: a path, a file: or http(s):
// URL, string or URL), module (a WebAssembly.Module or the module's bytes).
export function loadMatlight(options) {
  return instantiateMatlight(options, readModule);
}
