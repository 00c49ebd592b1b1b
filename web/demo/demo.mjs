// The demo's torus drawn in the page: the scene module builds the scene, the library module
// lights it, the scene module rasterises it, and the canvas shows it. The canvas's pixels are
// then read back and encoded as the native demo encodes its picture, and the PNG's SHA-256 is
// shown: equal pixels give the native demo's digest.
//
// Query: ?vertices=N (16 to 65536, default 4096), ?size=WxH (default 640x480), ?scalar (the
// scalar module even where the browser has SIMD128), ?report (the outcome is also posted, as
// JSON, to ./report on the server the page came from: what the headless test reads).
import { loadMatlight } from './matlight/matlight.mjs';

const query = new URLSearchParams(location.search);
const vertexBudget = Number(query.get('vertices') ?? 4096);
const [width, height] = (query.get('size') ?? '640x480').split('x').map(Number);

function show(id, text) {
  document.getElementById(id).textContent = text;
}

async function report() {
  if (!query.has('report')) return;
  const outcome = {};
  for (const id of ['module', 'timing', 'digest', 'status']) outcome[id] = document.getElementById(id).textContent;
  await fetch(new URL('./report', location.href), { method: 'POST', body: JSON.stringify(outcome) });
}

async function loadScene() {
  const response = await fetch(new URL('./demo-scene.wasm', import.meta.url));
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {});
  instance.exports._initialize?.();
  return instance.exports;
}

// Runs every material pass of the scene through the library, as the native demo's host does,
// and copies the output records back into the scene module. The frame is lit again and again
// for a while and the mean time per frame is returned, in microseconds: the browser's clock
// ticks too coarsely (up to 100 µs) for one frame.
function lightScene(matlight, scene, vertexCount) {
  const passCount = scene.demoPassCount();
  const passes = [];
  let longest = 0;
  for (let p = 0; p < passCount; ++p) {
    const floats = (address, n) => Array.from(new Float32Array(scene.memory.buffer, address, n));
    const filter = floats(scene.demoPassFilter(p), 7);
    passes.push({
      count: scene.demoPassIndexCount(p),
      indices: scene.demoPassIndices(p),
      perVertex: scene.demoPassPerVertex(p) !== 0,
      light: {
        scale: filter.slice(0, 4),
        offset: filter.slice(4, 7),
        ambient: floats(scene.demoPassAmbient(p), 3),
        colour: floats(scene.demoPassMaterial(p), 4),
      },
    });
    longest = Math.max(longest, passes[p].count);
  }
  const mesh = matlight.createMesh(vertexCount, longest);
  try {
    mesh.lights.set(new Int16Array(scene.memory.buffer, scene.demoLightValues(), 4 * vertexCount));
    mesh.skipFlags.set(new Int32Array(scene.memory.buffer, scene.demoSkipFlags(), vertexCount));
    const doneFlags = mesh.doneFlags;
    const indices = mesh.indices;
    const frame = () => {
      doneFlags.fill(0);
      for (const { count, indices: address, perVertex, light } of passes) {
        indices.set(new Uint16Array(scene.memory.buffer, address, count));
        if (perVertex) matlight.applyMaterialPerVertex(mesh, light, count);
        else matlight.applyMaterial(mesh, light, count);
      }
    };
    let frames = 0;
    const started = performance.now();
    do {
      frame();
      ++frames;
    } while (performance.now() - started < 50 && frames < 100000);
    const microseconds = ((performance.now() - started) * 1000) / frames;
    new Uint8Array(scene.memory.buffer).set(mesh.outputs, scene.demoColours());
    return { microseconds, frames };
  } finally {
    mesh.free();
  }
}

function draw(scene) {
  const rgbAddress = scene.demoRender(width, height);
  const rgb = new Uint8Array(scene.memory.buffer, rgbAddress, width * height * 3);
  const canvas = document.getElementById('picture');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(width, height);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    image.data[j] = rgb[i];
    image.data[j + 1] = rgb[i + 1];
    image.data[j + 2] = rgb[i + 2];
    image.data[j + 3] = 255;
  }
  context.putImageData(image, 0, 0);
  return context;
}

// The canvas's own pixels, back into the scene module's picture, encoded there as a PNG.
async function canvasDigest(scene, context) {
  const pixels = context.getImageData(0, 0, width, height).data;
  const rgb = new Uint8Array(scene.memory.buffer, scene.demoPicture(), width * height * 3);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    rgb[i] = pixels[j];
    rgb[i + 1] = pixels[j + 1];
    rgb[i + 2] = pixels[j + 2];
  }
  const size = scene.demoEncodePng();
  if (size === 0) throw new Error('PNG encoding failed');
  const png = new Uint8Array(scene.memory.buffer, scene.demoPng(), size).slice();
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', png));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The native demo's limits: 16 to 65536 vertices, sides of 16 to 4096 pixels.
function checkOptions() {
  const within = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
  if (!within(vertexBudget, 16, 65536)) throw new RangeError('vertices: want 16 to 65536');
  if (!within(width, 16, 4096) || !within(height, 16, 4096)) {
    throw new RangeError('size: want WxH, each 16 to 4096');
  }
}

try {
  checkOptions();
  const matlight = await loadMatlight(query.has('scalar') ? { simd: false } : {});
  show('module', matlight.simd ? 'SIMD128 (matlight.wasm)' : 'scalar (matlight-scalar.wasm)');
  const scene = await loadScene();
  const vertexCount = scene.demoBuildScene(vertexBudget);
  const { microseconds, frames } = lightScene(matlight, scene, vertexCount);
  show('timing', `${microseconds.toFixed(1)} µs a frame of ${scene.demoPassCount()} passes over ` +
    `${vertexCount} vertices (mean of ${frames} frames)`);
  const context = draw(scene);
  show('digest', await canvasDigest(scene, context));
  show('status', 'done');
} catch (error) {
  show('status', `failed: ${error}`);
}
await report();
