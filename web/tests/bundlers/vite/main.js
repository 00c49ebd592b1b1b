// A page built by Vite (the "browser" entry of the package, its modules shipped as assets):
// shows the example's lines and posts them to ./report on the server it came from.
import { runExample } from '../example.mjs';

let outcome;
try {
  outcome = { status: 'done', lines: await runExample() };
} catch (error) {
  outcome = { status: `failed: ${error}` };
}
document.getElementById('outcome').textContent = outcome.lines ?? outcome.status;
await fetch(new URL('./report', location.href), { method: 'POST', body: JSON.stringify(outcome) });
