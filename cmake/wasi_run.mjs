// Runs a WASI program under Node: node wasi_run.mjs PROGRAM.wasm [ARGS...]. The program sees the
// whole file system at its own paths and starts in the current directory; its exit code is ours.
// Node 18 needs --experimental-wasi-unstable-preview1 for node:wasi; later versions accept it.
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [program, ...args],
  env: { ...process.env, PWD: process.cwd() },
  preopens: { '/': '/', '.': process.cwd() },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
// The import object by hand: getImportObject() is newer than Debian 12's Node 18.
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
