// The README's example: three vertices coloured through the module; prints each vertex's lit and
// highlight colour words and which module ran.
import { loadMatlight } from 'matlight';

const matlight = await loadMatlight({ simd: process.argv[2] !== 'scalar' });
const mesh = matlight.createMesh(3, 3);
mesh.lights.set([16, 16, 16, 16, 32, 8, 0, 16, 0, 0, 0, 0]);
mesh.indices.set([0, 1, 2]);
matlight.applyMaterial(mesh, { scale: [1, 1, 1, 1], offset: [0, 0, 0],
                               ambient: [0.1, 0.1, 0.1], colour: [0.2, 0.6, 0.9, 1] });
for (let i = 0; i < 3; ++i) {
  const hex = (word) => word.toString(16).padStart(8, '0');
  console.log(`${i}: lit ${hex(mesh.litColour(i))} highlight ${hex(mesh.highlightColour(i))}`);
}
console.log(matlight.simd ? 'simd128' : 'scalar');
mesh.free();
