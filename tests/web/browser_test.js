// The web build in a real browser: headless chromium (WebGL 2 on its software rasteriser) opens
// the page served on 127.0.0.1, and DevTools touches play it. Reads the game through the page's
// state query, which gives the same JSON as the desktop build's dump.
//   GW_WEB_BUILD=build-web GW_BINARY=build/gulpwood GW_SOURCE_DIR=. node tests/web/browser_test.js
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const buildDir = path.resolve(process.env.GW_WEB_BUILD || 'build-web');
const sourceDir = path.resolve(process.env.GW_SOURCE_DIR || '.');
if (!fs.existsSync(path.join(buildDir, 'gulpwood.wasm')) && !process.env.GW_WEB_REQUIRED) {
  console.log(`no web build in ${buildDir} (scripts/web-build.sh makes one): skipped`);
  process.exit(77);
}
const puppeteer = require(path.join(buildDir, 'node_modules', 'puppeteer-core'));

let server, origin, browser;
const profiles = [];

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gw-chromium-'));
  profiles.push(profile);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.GW_CHROMIUM || '/usr/bin/chromium', headless: true,
                            userDataDir: profile, args, protocolTimeout: 240000 });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(buildDir, 'gulpwood.wasm')), `no web build in ${buildDir}: run scripts/web-build.sh`);
  server = spawn('python3', [path.join(sourceDir, 'web/serve.py'), buildDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  origin = (await readline.createInterface({ input: server.stdout })[Symbol.asyncIterator]().next()).value.trim();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
});

// Opens the game with ARGS in a 540x960 touch screen; console errors and page errors are kept.
async function open(args, { on = browser, files = {} } = {}) {
  const page = await on.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(String(e)));
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument((f) => { window.gulpwoodFiles = f; }, files);
  // Offline caching is tested apart; here every load must come from the server as built.
  await page.goto(`${origin}/?no-offline&args=${encodeURIComponent(args)}`);
  return page;
}

const state = (page) => page.evaluate(() => window.gulpwoodState());

async function waitFor(page, what, ok, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await page.evaluate(() => (window.Module && Module._gw_state && Module.calledRun) ? window.gulpwoodState() : null);
    if (s && ok(s)) return s;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(s && { frame: s.frame, panels: s.panels, tree: s.tree, prefs: s.prefs })}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function waitForExit(page, seconds = 120) {
  await page.waitForFunction(() => window.Module && Module.exitCode !== undefined, { timeout: seconds * 1000, polling: 100 });
  return page.evaluate(() => Module.exitCode);
}

// The PLAY button sits across the bottom of the menu, its centre at these screen fractions.
const kPlay = { x: 0.5 * 540, y: 0.845 * 960 };

// Wall-clock fields, and the log (whose audio line depends on the machine's sound), differ
// between any two runs; everything else is the game.
function gameOnly(dump) {
  const strip = (v) => {
    if (Array.isArray(v)) return v.map(strip);
    if (v && typeof v === 'object') {
      return Object.fromEntries(Object.entries(v).filter(([k]) => k !== 'wallTime' && k !== 'log').map(([k, c]) => [k, strip(c)]));
    }
    return v;
  };
  return strip(dump);
}

const kScript = JSON.stringify({ events: [
  { t: 0.5, click: 'StartButton' }, { t: 1.0, down: [270, 700] }, { t: 1.5, move: [400, 700] },
  { t: 3.0, move: [150, 700] }, { t: 5.0, move: [300, 700] }, { t: 6.0, up: true }, { t: 6.5, dump: 'mid-level' }] });

const cases = [
  ['loads with no console error and draws its first frame with WebGL 2', '', async (page) => {
    const s = await waitFor(page, 'the first frames', (s) => s.frame >= 3);
    assert.deepEqual(page.problems, []);
    assert.deepEqual(s.log.filter((l) => l.startsWith('error')), []);
    assert.ok(await page.evaluate(() => document.getElementById('canvas').getContext('webgl2') !== null), 'WebGL 2');
    assert.ok(s.drawCalls > 0, 'the renderer drew');
  }],
  ['shows the menu, not a blank frame', '', async (page) => {
    const s = await waitFor(page, 'the menu', (s) => s.frame >= 5 && s.panels.Menu);
    const shot = (await page.screenshot({ encoding: 'base64' }));
    const colours = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
      c.drawImage(image, 0, 0);
      const px = c.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 37) seen.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      return seen.size;
    }, shot);
    assert.ok(colours > 40, `a drawn room and menu have many colours, saw ${colours}`);
    assert.equal(s.room.inGame, false);
  }],
  ['a tap on PLAY and a swipe start and steer the tree', '--seed 5', async (page) => {
    await waitFor(page, 'the menu', (s) => s.frame >= 3 && s.panels.Menu);
    await page.touchscreen.tap(kPlay.x, kPlay.y);
    const started = await waitFor(page, 'the level to start', (s) => s.room.inGame);
    await page.touchscreen.touchStart(270, 700);
    for (let x = 270; x <= 450; x += 30) {
      await page.touchscreen.touchMove(x, 700);
      await waitFor(page, 'a frame', (s) => s.frame > started.frame);
    }
    const steered = await waitFor(page, 'the tree to move right', (s) => s.tree.head[0] > started.tree.head[0] + 0.5, 30);
    await page.touchscreen.touchEnd();
    assert.ok(steered.room.inGame);
  }],
  ['--check-content passes in the browser', '--check-content', async (page) => {
    await page.waitForFunction(() => window.Module && Module.printLines.some((l) => l.startsWith('checked ')), { timeout: 60000 });
    const lines = await page.evaluate(() => Module.printLines);
    const summary = lines.find((l) => l.startsWith('checked '));
    assert.match(summary, /^checked [1-9]\d* content files under \/content: 0 bad$/);
    assert.deepEqual(page.problems, []);
  }],
];

for (const [name, args, check] of cases) {
  test(name, { timeout: 180000 }, async () => {
    const page = await open(args);
    try { await check(page); } finally { await page.close(); }
  });
}

test('autoplay finishes a level, a reload restores it, and hiding the page saves at once', { timeout: 400000 }, async () => {
  const own = await launch();
  try {
    // A fresh profile: the first run's values are in memory only until something saves them.
    const first = await open('', { on: own });
    const fresh = await waitFor(first, 'the first frames', (s) => s.frame >= 3);
    assert.equal(await first.evaluate(() => Module.savesWritten), 0, 'nothing saved before the page hides');
    const other = await own.newPage();
    await other.bringToFront();
    await first.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10000 }).catch(() => assert.fail("the page never hid"));
    await first.waitForFunction(() => Module.savesWritten > 0, { timeout: 10000 }).catch(() => assert.fail("hiding the page saved nothing"));
    await other.close();
    const again = await open('--headless', { on: own });
    const restored = await waitFor(again, 'the saves to load', (s) => s.frame >= 1);
    assert.equal(restored.prefs.username, fresh.prefs.username, 'the hidden page saved the first run');
    await again.close();
    await first.close();

    const bot = await open('--headless --autoplay --fixed-dt 0.02 --seed 3', { on: own });
    const done = await waitFor(bot, 'the bot to finish level 1', (s) => (s.prefs.lvl || 0) >= 1, 240);
    assert.equal(done.prefs.lvl, 1);
    // The level's end saved it on its own, and the copy to IndexedDB has finished.
    await bot.waitForFunction(() => Module.savesWritten > 0 && !Module.savesInFlight, { timeout: 10000 })
      .catch(() => assert.fail("the level end saved nothing"));
    await bot.close();

    const reloaded = await open('--headless', { on: own });
    const back = await waitFor(reloaded, 'the saves to load', (s) => s.frame >= 1);
    assert.equal(back.prefs.lvl, 1, 'the level survives the reload');
    assert.equal(back.level, 1);
    await reloaded.close();
  } finally {
    await own.close();
  }
});

test('the same seed, fixed step and input script give the desktop build\'s dump', { timeout: 300000 }, async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'gw-web-native-'));
  try {
    const script = path.join(tmp, 'input.json');
    fs.writeFileSync(script, kScript);
    const args = '--headless --seed 7 --fixed-dt 0.02 --frames 500';
    execFileSync(process.env.GW_BINARY, [...args.split(' '), '--data-dir', path.join(tmp, 'data'), '--script', script,
                                         '--dump', path.join(tmp, 'dump.json')],
                 { env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    const native = JSON.parse(fs.readFileSync(path.join(tmp, 'dump.json'), 'utf8'));
    const page = await open(`${args} --data-dir /tmp/data --script /tmp/input.json --dump /tmp/dump.json`,
                            { files: { '/tmp/input.json': kScript } });
    assert.equal(await waitForExit(page), 0);
    const web = JSON.parse(await page.evaluate(() => FS.readFile('/tmp/dump.json', { encoding: 'utf8' })));
    await page.close();
    assert.ok(native.final.room.swallowed > 0, 'the run plays for real');
    assert.deepEqual(gameOnly(web), gameOnly(native));
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});
