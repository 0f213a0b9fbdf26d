// Benchmark of cadhost --serve in headless Chromium (Playwright from
// tests/browser, the distribution's Chromium), on loopback:
//   - command round trip: from sending a command line on the page's
//     WebSocket to its transcript line being painted, median and 95th
//     percentile over 200 commands (target: median <= 20 ms);
//   - first complete paint of a drawing of N lines opened with --in, from
//     the page's navigation to the frame after the last piece was drawn
//     (target: <= 2 s at 10^5), with the size of what was sent;
//   - pan: the frame interval while the drawing is dragged (target: <= 50 ms
//     at 10^5) and the time to redraw it at its new place after the drag;
//   - a dialog key on such a drawing: from sending it to the session asking
//     for the next action, median and 95th percentile over 100 keys;
//   - a command drawing 10 entities on such a drawing: from the answer sent
//     to the frame that shows them (target: median <= 20 ms at 10^5).
// Each drawing is made by cadhost itself (the MANYLINES command of the test
// module entity_kinds) and the page is checked to show all its entities.
//
//   node bench/serve_bench.js BUILD_DIR [N...]      (default N: 10000 100000 1000000)
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require(path.join(__dirname, '../tests/browser/node_modules/@playwright/test'));

const build = path.resolve(process.argv[2] || 'build');
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [1e4, 1e5, 1e6];
const cadhost = path.join(build, 'bin/cadhost');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-bench-'));

function start(args) {
  const child = spawn(cadhost, ['--serve', '--timing', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  child.stderr.on('data', (d) => { err += d; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /served at (http:\/\/\S+)/.exec(out);
      if (m) resolve({ url: m[1], child, exited, err: () => err });
    });
    child.on('exit', (code) => reject(new Error('cadhost ended (' + code + '): ' + err)));
  });
}

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function roundTrip(browser) {
  const session = await start([]);
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  await page.goto(session.url);
  await page.waitForFunction(() => document.body.dataset.ask === 'command');
  // Each command's time to its echo in the transcript (DOM) and to the
  // frame that shows it; the next command is sent once the session asks again.
  const times = await page.evaluate(async (n) => {
    const t = document.getElementById('transcript');
    const out = [];
    for (let i = 0; i < n; ++i) {
      const line = 'TEXTSIZE ' + (1 + i / 1000).toFixed(3);
      const before = Number(document.body.dataset.step);
      const seen = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (!t.textContent.includes('Command: ' + line)) return;
          observer.disconnect();
          const dom = performance.now();
          requestAnimationFrame(() => resolve([dom, performance.now()]));
        });
        observer.observe(t, { childList: true, characterData: true, subtree: true });
      });
      const t0 = performance.now();
      ws.send('line ' + line);
      const [dom, painted] = await seen;
      out.push([dom - t0, painted - t0]);
      while (Number(document.body.dataset.step) <= before || document.body.dataset.ask !== 'command')
        await new Promise((r) => setTimeout(r, 1));
    }
    return out;
  }, 200);
  await page.close();
  session.child.kill('SIGTERM');
  await session.exited;
  for (const [k, what] of [[0, 'in the transcript'], [1, 'painted']]) {
    const sorted = times.map((t) => t[k]).sort((a, b) => a - b);
    console.log('command round trip, %s, over %d commands: median %s ms, p95 %s ms, max %s ms', what,
                sorted.length, quantile(sorted, 0.5).toFixed(2), quantile(sorted, 0.95).toFixed(2),
                sorted[sorted.length - 1].toFixed(2));
  }
}

function makeDrawing(n) {
  const dxf = path.join(tmp, 'lines-' + n + '.dxf');
  execFileSync('bash', ['-c', `printf 'MANYLINES\\n%d\\n' ${n} | "${cadhost}" --module "${build}/tests/entity_kinds.zrx" --out "${dxf}"`],
               { stdio: ['ignore', 'ignore', 'inherit'] });
  return dxf;
}

async function paintAndPan(browser, n) {
  const dxf = makeDrawing(n);
  const session = await start(['--in', dxf]);
  const opened = /opening the DXF drawing ([0-9.]+) ms/.exec(session.err());
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  let bytes = 0;
  page.on('websocket', (ws) => ws.on('framereceived', (f) => { bytes += f.payload.length; }));
  await page.goto(session.url, { timeout: 600000 });
  await page.waitForFunction((count) => Number(document.body.dataset.entities) === count &&
                               window.cadhostPainted !== undefined, n, { timeout: 600000, polling: 100 });
  const paint = await page.evaluate(() => window.cadhostPainted);
  const shown = Number(await page.evaluate(() => document.body.dataset.entities));
  if (shown !== n) throw new Error('the page shows ' + shown + ' of ' + n + ' entities');

  // Pan: 30 mouse moves of a drag, frame intervals recorded meanwhile.
  await page.evaluate(() => {
    window.frames_ = [];
    let last = performance.now();
    const tick = (t) => { window.frames_.push(t - last); last = t; if (window.recording_) requestAnimationFrame(tick); };
    window.recording_ = true;
    requestAnimationFrame(tick);
  });
  await page.mouse.move(600, 400);
  await page.mouse.down();
  for (let i = 1; i <= 30; ++i) {
    await page.mouse.move(600 + i * 5, 400 + i * 3);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  const drag = await page.evaluate(() => { window.recording_ = false; return window.frames_.slice(1); });
  const t0 = Date.now();
  await page.mouse.up();
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  const settle = Date.now() - t0;
  const memory = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  await page.close();
  session.child.kill('SIGTERM');
  await session.exited;
  drag.sort((a, b) => a - b);
  console.log('%s entities: opening the DXF %s ms; first complete paint %s ms (%s MB sent); ' +
              'pan frames median %s ms, max %s ms; redraw after the drag %d ms; JS heap %s MB',
              n, opened ? Number(opened[1]).toFixed(0) : '?', paint.toFixed(0), (bytes / 1e6).toFixed(1),
              quantile(drag, 0.5).toFixed(1), drag[drag.length - 1].toFixed(1), settle, (memory / 1e6).toFixed(0));
  fs.rmSync(dxf);
}

// A dialog action on a drawing of N lines: the chart dialog open, TAB
// sent 100 times on the page's WebSocket, each timed until the session
// asks for the next action (the dialog repainted; the drawing unchanged).
async function dialogKeys(browser, n) {
  const dxf = makeDrawing(n);
  const session = await start(['--in', dxf]);
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  await page.goto(session.url, { timeout: 600000 });
  await page.waitForFunction((count) => Number(document.body.dataset.entities) === count, n,
                             { timeout: 600000, polling: 100 });
  await page.evaluate(() => ws.send('line Grafon'));
  await page.waitForFunction(() => document.body.dataset.ask === 'dialog', null, { timeout: 60000 });
  const times = await page.evaluate(async (count) => {
    const out = [];
    for (let i = 0; i < count; ++i) {
      const before = Number(document.body.dataset.step);
      const t0 = performance.now();
      ws.send('key TAB');
      while (Number(document.body.dataset.step) <= before) await new Promise((r) => setTimeout(r, 0));
      out.push(performance.now() - t0);
    }
    return out;
  }, 100);
  await page.close();
  session.child.kill('SIGTERM');
  await session.exited;
  fs.rmSync(dxf);
  times.sort((a, b) => a - b);
  console.log('%s entities: a dialog key, over %d keys: median %s ms, p95 %s ms', n, times.length,
              quantile(times, 0.5).toFixed(2), quantile(times, 0.95).toFixed(2));
}

// A command drawing 10 entities on a drawing of N lines: MANYLINES
// answered with 10, 20 times, each timed from the answer sent on the page's
// WebSocket to the frame that shows the 10 new entities (page time), beside
// the command's own time on the server (--timing).
async function commandOnLarge(browser, n) {
  const dxf = makeDrawing(n);
  const session = await start(['--module', path.join(build, 'tests/entity_kinds.zrx'), '--in', dxf]);
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  await page.goto(session.url, { timeout: 600000 });
  await page.waitForFunction((count) => Number(document.body.dataset.entities) === count &&
                               document.body.dataset.ask === 'command', n, { timeout: 600000, polling: 100 });
  const times = await page.evaluate(async (runs) => {
    const out = [];
    const until = async (test) => { while (!test()) await new Promise((r) => setTimeout(r, 0)); };
    for (let i = 0; i < runs; ++i) {
      const before = Number(document.body.dataset.entities);
      ws.send('line MANYLINES');
      await until(() => document.body.dataset.ask !== 'command');
      const t0 = performance.now();
      ws.send('line 10');
      await until(() => Number(document.body.dataset.entities) === before + 10 &&
                        document.body.dataset.ask === 'command');
      await new Promise((r) => requestAnimationFrame(() => r()));
      out.push(performance.now() - t0);
    }
    return out;
  }, 20);
  const shown = Number(await page.evaluate(() => document.body.dataset.entities));
  if (shown !== n + 200) throw new Error('the page shows ' + shown + ' of ' + (n + 200) + ' entities');
  await page.close();
  session.child.kill('SIGTERM');
  await session.exited;
  fs.rmSync(dxf);
  const server = [...session.err().matchAll(/timing: MANYLINES ([0-9.]+) ms/g)].map((m) => Number(m[1]))
    .sort((a, b) => a - b);
  times.sort((a, b) => a - b);
  console.log('%s entities: a command drawing 10 entities, over %d: page median %s ms, p95 %s ms; ' +
              'the command on the server median %s ms', n, times.length, quantile(times, 0.5).toFixed(2),
              quantile(times, 0.95).toFixed(2), server.length ? quantile(server, 0.5).toFixed(2) : '?');
}

(async () => {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox', '--enable-precise-memory-info'] });
  try {
    // ONLY=command (or dialog, paint, roundtrip) runs that part alone.
    const only = process.env.ONLY;
    if (!only || only === 'roundtrip') await roundTrip(browser);
    if (!only || only === 'paint') for (const n of sizes) await paintAndPan(browser, n);
    if (!only || only === 'dialog') for (const n of sizes) await dialogKeys(browser, n);
    if (!only || only === 'command') for (const n of sizes) await commandOnLarge(browser, n);
  } finally {
    await browser.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
