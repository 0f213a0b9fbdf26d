// Starting cadhost --serve for a test, and what the tests share: the
// screenshots of each step, the drawing's entities as ezdxf reads them,
// pixels of world points on the page.
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { expect } = require('@playwright/test');

const root = path.resolve(__dirname, '../..');
const cadhost = process.env.CADHOST || path.join(root, 'build/bin/cadhost');
const outDir = process.env.OUT_DIR || path.join(__dirname, 'test-results');

// A scratch folder of the test's own.
function scratch(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'cadhost-browser-' + name + '-'));
}

// Starts cadhost --serve with `args`; resolves once it prints its address.
function startSession(args = []) {
  const child = spawn(cadhost, ['--serve', '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  child.stderr.on('data', (d) => { err += d; });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('cadhost printed no address:\n' + out + err)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /served at (http:\/\/\S+)/.exec(out);
      if (m && timer) {
        clearTimeout(timer);
        const url = new URL(m[1]);
        resolve({ url: m[1], port: Number(url.port), token: url.searchParams.get('t'), child, exited,
                  stderr: () => err });
      }
    });
    child.on('exit', (code) => reject(new Error('cadhost ended (' + code + '):\n' + out + err)));
  });
}

// Ends a session still running (a test that failed half-way).
function stop(session) {
  if (session && session.child.exitCode === null) session.child.kill('SIGTERM');
}

// A screenshot of the page at one step, kept in OUT_DIR/screenshots.
async function shot(page, name) {
  const dir = path.join(outDir, 'screenshots');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, name + '.png') });
}

// Waits until the session asks for `kind` (command, point, entity,
// selection, dialog, messagebox, filedialog, color) after step `after`.
async function waitAsk(page, kind, after = -1) {
  await page.waitForFunction(
    ([k, n]) => document.body.dataset.ask === k && Number(document.body.dataset.step) > n, [kind, after]);
  return Number(await page.evaluate(() => document.body.dataset.step));
}

async function step(page) {
  return Number(await page.evaluate(() => document.body.dataset.step));
}

// Types a line at the command line and waits for the next question.
async function typeLine(page, text, nextKind) {
  const before = await step(page);
  await page.locator('#cmd').fill(text);
  await page.locator('#cmd').press('Enter');
  return waitAsk(page, nextKind, before);
}

// Clicks the centre of dialog control `id` (through the dialog's picture).
async function clickControl(page, id) {
  const b = await controlBox(page, id);
  await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
}

// The page box of the shown dialog control `id`.
// The pictures are replaced as the dialog changes, so a box that went with
// its picture is looked up again.
async function controlBox(page, id) {
  const control = page.locator('#dialogs .dialog.active [data-control="' + id + '"]').first();
  for (let attempt = 0; attempt < 100; ++attempt) {
    await control.waitFor();
    const b = await control.boundingBox();
    if (b) return b;
  }
  throw new Error('control ' + id + ' is not shown');
}

// Clicks pixel (x, y) of control `id`'s client area.
async function clickAt(page, id, x, y) {
  const b = await controlBox(page, id);
  await page.mouse.click(b.x + x, b.y + y);
}

// Key strokes: names of keys ("Tab", "Enter") are pressed, other texts typed.
async function keys(page, ...strokes) {
  for (const k of strokes) {
    if (k.length > 1 && /^[A-Z]/.test(k)) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
}

// The page pixel of world point (x, y).
async function pixelOf(page, x, y) {
  return page.evaluate(([wx, wy]) => {
    const svg = document.getElementById('view');
    const p = svg.createSVGPoint();
    p.x = wx;
    p.y = -wy;
    const s = p.matrixTransform(svg.getScreenCTM());
    return { x: s.x, y: s.y };
  }, [x, y]);
}

// Clicks world point (x, y) on the drawing and waits for the next question.
async function clickWorld(page, x, y, nextKind) {
  const before = await step(page);
  const p = await pixelOf(page, x, y);
  await page.mouse.click(p.x, p.y);
  return waitAsk(page, nextKind, before);
}

// One line per entity of a DXF file, read by ezdxf: kind, layer and the
// main geometry rounded to 1e-6, texts with their contents.
function entities(dxf) {
  const script = `
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    r = lambda v: "(%s)" % ",".join("%.6f" % c for c in v)
    if t == "MTEXT": print(t, e.dxf.layer, r(e.dxf.insert), e.text.replace(chr(92) + "P", "|").replace(chr(10), "|"))
    elif t == "POINT": print(t, e.dxf.layer, r(e.dxf.location))
    elif t == "LWPOLYLINE": print(t, e.dxf.layer, " ".join(r(p[:2]) for p in e.get_points()))
    elif t == "HATCH": print(t, e.dxf.layer, e.dxf.pattern_name, len(e.paths))
    else: print(t, e.dxf.layer)
`;
  return execFileSync('/usr/bin/python3', ['-c', script, dxf], { encoding: 'utf8' });
}

// The LINE entities of a DXF file, read by ezdxf: layer, linetype and the
// two ends, as objects { layer, linetype, start: [x, y], end: [x, y] }.
function lines(dxf) {
  const script = `
import sys, json, ezdxf
print(json.dumps([{"layer": e.dxf.layer, "linetype": e.dxf.linetype,
                   "start": [e.dxf.start.x, e.dxf.start.y], "end": [e.dxf.end.x, e.dxf.end.y]}
                  for e in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")]))
`;
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, dxf], { encoding: 'utf8' }));
}

// The texts of the active dialog's picture, in drawing order, each with its
// box in page pixels: [{ text, x, y, width, height }]. The picture is laid
// out unseen over itself to measure them.
async function dialogTexts(page) {
  const img = page.locator('#dialogs .dialog.active img').first();
  await img.waitFor();
  return img.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:' + r.left +
      'px;top:' + r.top + 'px;width:' + r.width + 'px;height:' + r.height + 'px';
    probe.innerHTML = decodeURIComponent(el.src.slice(el.src.indexOf(',') + 1));
    document.body.appendChild(probe);
    const texts = [...probe.querySelectorAll('text')].map((t) => {
      const b = t.getBoundingClientRect();
      return { text: t.textContent, x: b.left, y: b.top, width: b.width, height: b.height };
    });
    probe.remove();
    return texts;
  });
}

// Clicks the middle of the first text of the active dialog's picture that
// starts with `prefix` (a tree item, a list row) and returns the whole
// text; fails when no such text is shown.
async function clickText(page, prefix) {
  let hit;
  await expect.poll(async () => {
    hit = (await dialogTexts(page)).find((t) => t.text.startsWith(prefix));
    return hit ? hit.text : null;
  }, { message: 'a text starting with "' + prefix + '" in the dialog' }).not.toBeNull();
  await page.mouse.click(hit.x + hit.width / 2, hit.y + hit.height / 2);
  return hit.text;
}

// Runs cadhost on `script` and saves the drawing to `dxf`.
function runScript(script, dxf, args = []) {
  const file = dxf + '.scr';
  fs.writeFileSync(file, script);
  execFileSync(cadhost, [...args, '--out', dxf, file], { encoding: 'utf8' });
}

// Ends the session from the page and waits for cadhost to exit.
async function endSession(page, session) {
  // "End session" asks first.
  page.once('dialog', (dialog) => dialog.accept());
  await page.locator('#end').click();
  const code = await session.exited;
  expect(code, session.stderr()).toBe(0);
}

module.exports = {
  startSession, stop, shot, waitAsk, typeLine, clickControl, controlBox, clickAt, keys, clickWorld,
  pixelOf, entities, lines, dialogTexts, clickText,
  runScript, endSession, scratch, step, cadhost,
};
