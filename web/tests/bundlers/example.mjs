// The README's example as a host bundles it: three vertices coloured through the package, each
// vertex's lit and highlight colour words as lines, then which module ran.
import { loadMatlight } from 'matlight';

export async function runExample() {
  const matlight = await loadMatlight();
  const mesh = matlight.createMesh(3, 3);
  mesh.lights.set([16, 16, 16, 16, 32, 8, 0, 16, 0, 0, 0, 0]);
  mesh.indices.set([0, 1, 2]);
  matlight.applyMaterial(mesh, { scale: [1, 1, 1, 1], offset: [0, 0, 0],
    ambient: [0.1, 0.1, 0.1], colour: [0.2, 0.6, 0.9, 1] });
  const hex = (word) => word.toString(16).padStart(8, '0');
  const lines = [0, 1, 2].map(
    (i) => `${i}: lit ${hex(mesh.litColour(i))} highlight ${hex(mesh.highlightColour(i))}`);
  lines.push(matlight.simd ? 'simd128' : 'scalar');
  mesh.free();
  return lines.join('\n');
}
