// A Node program bundled by esbuild (the "node" entry of the package, bundled in): prints the
// example's lines.
import { runExample } from './example.mjs';

console.log(await runExample());
