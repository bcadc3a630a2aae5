// Drives Debian's headless chromium through the browser build of the game, as a player on a
// phone would: boot, tap start, page the tutorial, drag the joystick and see the cat move, pause
// when the page is hidden, die, visit the shop, reload and find the save, turn the phone; then
// replays a desktop recording and expects "as recorded", and checks that the game starts offline
// from the service worker. Fails on any console error. Screenshots go to OUT for a person to
// look at.
//   node browser-test.mjs SITE OUT RECORDING
//   node browser-test.mjs SITE OUT --measure RUNS     first title frame and fps, no checks
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, out, third, fourth] = process.argv.slice(2);
if (!site || !out || !third) {
  console.error('usage: browser-test.mjs SITE OUT RECORDING | SITE OUT --measure RUNS');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes++;
    console.log(`ok   ${what}`);
  } else {
    failures++;
    console.log(`FAIL ${what}`);
  }
  return ok;
}

// The site, served as scripts/web --serve does, on a port the system picks.
async function serve(folder) {
  const server = spawn('/usr/bin/python3', [path.join(here, '..', 'serve.py'), folder, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(String(d).trim()));
    server.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

// Runs in the page before its scripts: follows the game from one animation frame to the next
// (the lanes laid and given back, the dogs) and notes when the first title frame was reported.
function follower() {
  window.lanecatSeen = { lanes: {}, dogs: 0, scene: '', frame: 0 };
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (String(args[0]).startsWith('first title frame')) window.lanecatFirstTitle = performance.now();
    log(...args);
  };
  let last = 0;
  const follow = (now) => {
    requestAnimationFrame(follow);
    if (last) window.lanecatSeen.longest = Math.max(window.lanecatSeen.longest || 0, now - last);
    last = now;
    if (!window.Module || !Module.calledRun || !Module.ccall) return;
    let t;
    try {
      t = JSON.parse(Module.ccall('lanecat_trace', 'string', [], []));
    } catch (e) {
      return;
    }
    const seen = window.lanecatSeen;
    seen.scene = t.scene;
    seen.frame = t.frame;
    seen.last = t;
    for (const l of t.laid || []) seen.lanes[l.z] = l.name;
    for (const l of t.recycled || []) delete seen.lanes[l.z];
    seen.dogs = (t.dogs || []).length;
    const cat = t.run && t.run.cat;
    seen.nearestDog = Infinity;
    for (const d of t.dogs || [])
      if (cat) seen.nearestDog = Math.min(seen.nearestDog, Math.hypot(d.pos[0] - cat.pos[0], d.pos[2] - cat.pos[2]));
    if (cat) {
      // The lane under the cat: the nearest laid lane start at or behind it.
      let under = '';
      let best = -Infinity;
      for (const [z, name] of Object.entries(seen.lanes)) {
        const zn = Number(z);
        if (zn <= cat.pos[2] + 0.5 && zn > best) {
          best = zn;
          under = name;
        }
      }
      seen.under = under;
    }
  };
  requestAnimationFrame(follow);
}

async function open(browser, device, { args = [], files = {}, worker = true } = {}) {
  const context = await browser.newContext({ ...device, serviceWorkers: worker ? 'allow' : 'block' });
  await context.addInitScript(follower);
  await context.addInitScript(
    ([a, f, w]) => {
      window.lanecatArgs = a;
      window.lanecatFiles = f;
      window.lanecatNoServiceWorker = !w;
    },
    [args, files, worker]);
  const page = await context.newPage();
  watch(page);
  return { context, page };
}

const consoleErrors = [];
const logLines = [];
function watch(page) {
  page.on('console', (m) => {
    logLines.push(m.text());
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push('page error: ' + e.message));
}

const trace = (page) => page.evaluate(() => window.lanecatSeen.last || null);
const seen = (page) => page.evaluate(() => window.lanecatSeen);

async function until(page, what, predicate, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const t = await trace(page).catch(() => null);
    if (t && predicate(t)) return t;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// A widget's rectangle in CSS pixels, or null.
async function widget(page, objectPath) {
  return page.evaluate((p) => {
    const r = JSON.parse(Module.ccall('lanecat_widget_rect', 'string', ['string'], [p]));
    if (!r) return null;
    const scale = Module.canvas.width / Module.canvas.clientWidth;
    return { x: r.x / scale, y: r.y / scale, w: r.w / scale, h: r.h / scale, active: r.active };
  }, objectPath);
}

async function waitForWidget(page, objectPath, active = true, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const r = await widget(page, objectPath);
    if (active ? r && r.active : !r || !r.active) return r;
    if (Date.now() > end) throw new Error(`timed out waiting for ${objectPath} to be ${active ? 'shown' : 'hidden'}`);
    await page.waitForTimeout(100);
  }
}

// Fingers, through the DevTools protocol's touch events: what a phone's browser receives.
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })),
  });
}

async function tap(page, objectPath) {
  const r = await waitForWidget(page, objectPath);
  const x = r.x + r.w / 2;
  const y = r.y + r.h / 2;
  await touch(page, 'touchStart', [[x, y]]);
  await page.waitForTimeout(80);
  await touch(page, 'touchEnd', []);
  await page.waitForTimeout(150);
}

// Presses a finger on the joystick, pushes it by (dx, dy) CSS pixels and holds it.
async function pushStick(page, dx, dy) {
  const r = await waitForWidget(page, 'Canvas/HUD/StickZone');
  const x = r.x + r.w / 2;
  const y = r.y + r.h / 2;
  await touch(page, 'touchStart', [[x, y]]);
  for (let i = 1; i <= 5; i++) {
    await page.waitForTimeout(30);
    await touch(page, 'touchMove', [[x + (dx * i) / 5, y + (dy * i) / 5]]);
  }
  return async () => touch(page, 'touchEnd', []);
}

// Pushes the joystick forward for 0.7 s; how far the cat went (metres on the ground).
async function stickWalk(page) {
  const before = (await trace(page)).run.cat.pos;
  const release = await pushStick(page, 0, -70);
  await page.waitForTimeout(700);
  await release();
  const after = (await trace(page)).run.cat.pos;
  return Math.hypot(after[0] - before[0], after[2] - before[2]);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + '.png'), scale: 'css' });
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const SAVE = '/libsdl/lanecat/lanecat/GameSaveData.json';
const readSave = (page) =>
  page.evaluate((p) => {
    try {
      return JSON.parse(FS.readFile(p, { encoding: 'utf8' }));
    } catch (e) {
      return null;
    }
  }, SAVE);

// Next until the tutorial's last page, whose close button starts the run; the second page's
// screenshot is `secondShot`. The number of pages seen.
async function pageTutorial(page, secondShot) {
  let pages = 1;
  while ((await widget(page, 'Canvas/TutorialPanel'))?.active && pages < 12) {
    const next = await widget(page, 'Canvas/TutorialPanel/NextTutorialPageBtn');
    if (next && next.active) {
      await tap(page, 'Canvas/TutorialPanel/NextTutorialPageBtn');
      pages++;
      if (pages === 2) await shot(page, secondShot);
    } else {
      await tap(page, 'Canvas/TutorialPanel/CloseTutorialPanelBtn');
    }
  }
  return pages;
}

// Forward until something kills the cat; a river is on the way in most maps (its screenshot
// is `riverShot`, when given). True when the death screen came.
async function walkToDeath(page, riverShot) {
  let river = !riverShot;
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    const rel = await pushStick(page, 0, -70);
    await page.waitForTimeout(400);
    const s = await seen(page);
    if (!river && /River/.test(s.under || '')) {
      river = true;
      await shot(page, riverShot);
    }
    await rel();
    await page.waitForTimeout(100);
    if ((await widget(page, 'Canvas/ResultList'))?.active) return true;
  }
  return false;
}

async function phone(browser, url) {
  const { context, page } = await open(browser, PHONE);
  await page.goto(url);
  let t = await until(page, 'the title', (t) => t.scene === 'Title', 60);
  await waitForWidget(page, 'Canvas/MainPanel/StartBtn');
  await page.waitForTimeout(500);
  await shot(page, '01-title-portrait');
  check(t.keyboard === false, 'a touch phone shows no keyboard texts');

  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const silent = await audio();
  await tap(page, 'Canvas/MainPanel/StartBtn');
  t = await until(page, 'the play scene', (t) => t.scene === 'Play', 30);
  const sounding = await audio();
  // Headless chromium lets the page sound before any touch (the flag below notwithstanding), so
  // the unlock itself is a phone's to show; here the sound must run once the player touched.
  check(sounding === 'running', `the sound runs after the first touch (before it: ${silent})`);
  const full = await page.evaluate(() => !!document.fullscreenElement);
  check(full, 'the first touch takes the page full screen');
  check(true, 'a tap on start opens a run');
  await waitForWidget(page, 'Canvas/TutorialPanel');
  await page.waitForTimeout(500);
  await shot(page, '02-tutorial');
  const pages = await pageTutorial(page, '03-tutorial-page-2');
  check(pages > 2 && !(await widget(page, 'Canvas/TutorialPanel'))?.active,
    `taps page through the tutorial's ${pages} pages and close it on the last`);

  await until(page, 'the cat', (t) => t.run && t.run.cat, 10);
  const moved = await stickWalk(page);
  check(moved > 0.5, `dragging the joystick moves the cat (${moved.toFixed(2)} m)`);
  await shot(page, '04-play');

  await setHidden(page, true);
  await page.waitForTimeout(300);
  await setHidden(page, false);
  await waitForWidget(page, 'Canvas/MenuList', true, 5).catch(() => null);
  t = await trace(page);
  const menu = await widget(page, 'Canvas/MenuList');
  check(menu && menu.active && t.timeScale === 0, 'hiding the page pauses the game (the pause menu is up)');
  await shot(page, '05-paused');
  await tap(page, 'Canvas/MenuList/Continue');
  t = await until(page, 'the run going on', (t) => t.timeScale > 0, 5);

  check(await walkToDeath(page, '06-river'), 'walking on meets a death and the death screen');
  await page.waitForTimeout(800);
  await shot(page, '07-death');

  // The death screen's replay plays the run again; a tap ends it and the death screen is back.
  await tap(page, 'Canvas/ResultList/WatchReplayBtn');
  await waitForWidget(page, 'Canvas/HUD/ReplayLabel', true, 20);
  t = await until(page, 'the replayed cat', (t) => t.run && t.run.cat, 10);
  // The first run's replay pages through the tutorial as the player did, then walks.
  const from = t.run.cat.pos;
  const walked = (t) => (t.run && t.run.cat ? Math.hypot(t.run.cat.pos[0] - from[0], t.run.cat.pos[2] - from[2]) : 0);
  t = await until(page, 'the replayed cat walking', (t) => walked(t) > 1, 40).catch(() => trace(page));
  await shot(page, '07-replay');
  check(walked(t) > 1, `the death screen's replay plays the run (the cat walked ${walked(t).toFixed(2)} m)`);
  await tap(page, 'Canvas/HUD');
  await waitForWidget(page, 'Canvas/ResultList', true, 10).catch(() => null);
  check((await widget(page, 'Canvas/ResultList'))?.active && !(await widget(page, 'Canvas/HUD/ReplayLabel'))?.active,
    'a tap ends the replay and brings back the death screen');

  // Again from the death screen: a new run that plays and dies as the first did.
  await tap(page, 'Canvas/ResultList/RestartBtn');
  t = await until(page, 'a new run', (t) => t.scene === 'Play' && t.run && t.run.cat && t.timeScale > 0, 30);
  await waitForWidget(page, 'Canvas/ResultList', false, 10);
  const movedAgain = await stickWalk(page);
  check(movedAgain > 0.5, `after a death, again starts a run the joystick moves (${movedAgain.toFixed(2)} m)`);
  check(await walkToDeath(page, null), 'the second run meets its death and the death screen');

  await tap(page, 'Canvas/ResultList/MenuBtn');
  await until(page, 'the title again', (t) => t.scene === 'Title', 30);
  await tap(page, 'Canvas/MainPanel/ShopBtn');
  await waitForWidget(page, 'Canvas/ShopPanel');
  await page.waitForTimeout(500);
  await shot(page, '08-shop');
  await tap(page, 'Canvas/ShopPanel/CloseBtn');

  // The save went to IndexedDB after it was written: a reload reads it back.
  const saved = await readSave(page);
  await page.waitForFunction(() => Module.lanecatStores > 0, null, { timeout: 10000 });
  await page.waitForTimeout(500);
  await page.reload();
  await until(page, 'the title after a reload', (t) => t.scene === 'Title', 60);
  const reloaded = await readSave(page);
  check(saved && reloaded && reloaded.playTimes >= 1 && reloaded.playTimes === saved.playTimes,
    `a reload finds the save (played ${reloaded && reloaded.playTimes} times)`);

  // The other language: its texts are in the cut font too.
  await tap(page, 'Canvas/MainPanel/SettingBtn');
  await tap(page, 'Canvas/SettingPanel/Window/Language/NextLanguageBtn');
  await page.waitForTimeout(300);
  await shot(page, '08-settings-english');
  await tap(page, 'Canvas/SettingPanel/Window/CloseBtn');
  await page.waitForTimeout(300);
  await shot(page, '08-title-english');

  // Turning the phone re-lays the title in landscape.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(800);
  const start = await widget(page, 'Canvas/MainPanel/StartBtn');
  const w = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(w[0] > w[1] && start && start.x + start.w <= 844 && start.y + start.h <= 390,
    `turned to landscape, the title fills ${w[0]}x${w[1]} and keeps its start button on screen`);
  await shot(page, '09-title-landscape');
  await tap(page, 'Canvas/MainPanel/StartBtn');
  await until(page, 'a landscape run', (t) => t.scene === 'Play' && t.run && t.run.cat, 30);
  await page.waitForTimeout(1500);
  await shot(page, '10-play-landscape');
  await page.keyboard.press('ArrowLeft');
  t = await until(page, 'the keyboard', (t) => t.keyboard, 3).catch(() => trace(page));
  check(t.keyboard === true, 'a key pressed on the phone brings the keyboard texts');
  await context.close();
}

// The sound on a phone: its browser keeps a page silent (the audio context suspended) until a
// touch or a key, and may suspend it while the page is hidden. Headless chromium lets the page
// sound from the start, so the context is suspended here as a phone's browser would have it;
// the page must then resume it on the first tap, on a key, and when it is shown again, and the
// game's mix must reach the browser's output (samples the audio callback writes, not silence).
async function audio(browser, url) {
  const { context, page } = await open(browser, PHONE);
  await context.addInitScript(() => {
    window.lanecatSound = { peak: 0, calls: 0 };
    const kind = window.ScriptProcessorNode && ScriptProcessorNode.prototype;
    const hook = kind && Object.getOwnPropertyDescriptor(kind, 'onaudioprocess');
    if (!hook) return;
    Object.defineProperty(kind, 'onaudioprocess', {
      configurable: true,
      get() {
        return hook.get.call(this);
      },
      set(fill) {
        hook.set.call(this, fill && ((e) => {
          fill(e);
          const heard = window.lanecatSound;
          heard.calls++;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
            for (const v of e.outputBuffer.getChannelData(c)) heard.peak = Math.max(heard.peak, Math.abs(v));
        }));
      },
    });
  });
  await page.goto(url);
  await until(page, 'the title', (t) => t.scene === 'Title', 60);
  await waitForWidget(page, 'Canvas/MainPanel/StartBtn');
  const state = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const silence = () => page.evaluate(async () => {
    await Module.SDL2.audioContext.suspend();
    window.lanecatSound.peak = 0;
    return Module.SDL2.audioContext.state;
  });
  const settle = async (want) => {
    const end = Date.now() + 3000;
    let s = await state();
    while (s !== want && Date.now() < end) {
      await page.waitForTimeout(50);
      s = await state();
    }
    return s;
  };
  // A tap on the title's empty sky (no button there).
  const before = await silence();
  await touch(page, 'touchStart', [[195, 40]]);
  await page.waitForTimeout(60);
  await touch(page, 'touchEnd', []);
  check(before === 'suspended' && (await settle('running')) === 'running',
    `the first tap starts the sound (${before} before it, ${await state()} after)`);
  // The title music, once its clip is made (between frames, on a first visit).
  await page.waitForFunction(() => window.lanecatSound.peak > 0.01, null, { timeout: 30000 }).catch(() => null);
  const heard = await page.evaluate(() => window.lanecatSound);
  check(heard.peak > 0.01, `the game's sound reaches the browser after the tap (peak ${heard.peak.toFixed(3)} over ${heard.calls} callbacks)`);

  const beforeKey = await silence();
  await page.keyboard.press('Shift');
  check(beforeKey === 'suspended' && (await settle('running')) === 'running', 'a key starts the sound too');

  // Hidden, a phone may suspend the sound; shown again, it sounds again without a touch.
  await setHidden(page, true);
  const hidden = await silence();
  await page.waitForTimeout(200);
  await setHidden(page, false);
  await page.waitForTimeout(200);
  const shown = await settle('running');
  await page.evaluate(() => (window.lanecatSound.peak = 0));
  await page.waitForFunction(() => window.lanecatSound.peak > 0.01, null, { timeout: 10000 }).catch(() => null);
  const again = await page.evaluate(() => window.lanecatSound.peak);
  check(hidden === 'suspended' && shown === 'running' && again > 0.01,
    `a page shown again sounds again (${hidden} while hidden, ${shown} after, peak ${again.toFixed(3)})`);
  await context.close();
}

// A phone held in landscape from its first start: the tutorial, a run to its death and the shop
// lay out across the wide screen.
async function landscapePhone(browser, url) {
  const { context, page } = await open(browser, { ...PHONE, viewport: { width: 844, height: 390 } });
  await page.goto(url);
  await until(page, 'the title', (t) => t.scene === 'Title', 60);
  await waitForWidget(page, 'Canvas/MainPanel/StartBtn');
  await tap(page, 'Canvas/MainPanel/StartBtn');
  await waitForWidget(page, 'Canvas/TutorialPanel');
  await page.waitForTimeout(500);
  await shot(page, '15-landscape-tutorial');
  const pages = await pageTutorial(page, '15-landscape-tutorial-page-2');
  check(pages > 2 && !(await widget(page, 'Canvas/TutorialPanel'))?.active,
    `in landscape, taps page through the tutorial's ${pages} pages`);
  await until(page, 'the cat', (t) => t.run && t.run.cat, 10);
  check(await walkToDeath(page, '15-landscape-river'), 'in landscape, a run meets its death and the death screen');
  await page.waitForTimeout(800);
  await shot(page, '15-landscape-death');
  await tap(page, 'Canvas/ResultList/MenuBtn');
  await until(page, 'the title again', (t) => t.scene === 'Title', 30);
  await tap(page, 'Canvas/MainPanel/ShopBtn');
  const shop = await waitForWidget(page, 'Canvas/ShopPanel');
  await page.waitForTimeout(500);
  await shot(page, '15-landscape-shop');
  check(shop.x >= 0 && shop.y >= 0 && shop.x + shop.w <= 844.5 && shop.y + shop.h <= 390.5,
    'in landscape, the shop is wholly on the screen');
  await context.close();
}

// A recording made by the desktop simulator plays the same way in the browser. The simulator's
// screen is 1280x720 landscape; so is this page.
async function replay(browser, url, recording, device = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }, prefix = '11-replay') {
  const text = readFileSync(recording, 'utf8');
  const { context, page } = await open(browser, device, {
    args: ['--replay', '/tmp/recording.json'],
    files: { '/tmp/recording.json': text },
    worker: false,
  });
  const verdict = new Promise((resolve) => {
    page.on('console', (m) => {
      if (/\breplay: \d+ frames|replay differs/.test(m.text())) resolve(m.text());
    });
  });
  await page.goto(url);
  let dogs = false;
  let river = false;
  let result = null;
  verdict.then((v) => (result = v));
  const end = Date.now() + 240000;
  while (!result && Date.now() < end) {
    await page.waitForTimeout(250);
    const s = await seen(page).catch(() => null);
    if (!s) continue;
    if (!dogs && s.nearestDog < 6) {
      dogs = true;
      await shot(page, prefix + '-map-with-dogs');
    }
    if (!river && /River/.test(s.under || '')) {
      river = true;
      await shot(page, prefix + '-river');
    }
  }
  if (!check(result && /as recorded/.test(result), `a desktop recording replays in the browser at ${device.viewport.width}x${device.viewport.height}: ${result}`))
    console.log(logLines.filter((l) => /replay|error|differs/.test(l)).slice(-10).join('\n'));
  await context.close();
}

// After one visit the service worker has the game: it starts with the network gone; the page is
// installable; a changed site replaces the kept one on the next visit with the network.
async function offline(browser, url, siteCopy) {
  const { context, page } = await open(browser, PHONE);
  await page.goto(url);
  await until(page, 'the title', (t) => t.scene === 'Title', 60);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const kept = () => page.evaluate(async () => {
    const names = (await caches.keys()).filter((k) => k.startsWith('lanecat-'));
    const counts = [];
    for (const k of names) counts.push((await (await caches.open(k)).keys()).length);
    return { names, counts };
  });
  const end = Date.now() + 30000;
  let k = await kept();
  while (!(k.counts.length === 1 && k.counts[0] >= 8) && Date.now() < end) {
    await page.waitForTimeout(250);
    k = await kept();
  }
  const cdp = await context.newCDPSession(page);
  // A test context is a private window, which never installs: every other reason counts.
  const installabilityErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
    .filter((e) => e.errorId !== 'in-incognito');
  check(installabilityErrors.length === 0,
    `the page is installable${installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''}`);
  await context.setOffline(true);
  await page.reload();
  await until(page, 'the title offline', (t) => t.scene === 'Title', 60);
  check(true, 'the game starts offline after one visit');
  await shot(page, '13-offline-title');

  // A new version of the site: its worker fills a cache of its own and drops the old one.
  await context.setOffline(false);
  const worker = path.join(siteCopy, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
  appendFileSync(path.join(siteCopy, 'page.js'), '\nwindow.lanecatSiteMark = "next";\n');
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const end2 = Date.now() + 30000;
  k = await kept();
  while (!(k.names.length === 1 && k.names[0].endsWith('-next')) && Date.now() < end2) {
    await page.waitForTimeout(250);
    k = await kept();
  }
  await page.reload();
  await until(page, 'the title of the new site', (t) => t.scene === 'Title', 60);
  const mark = await page.evaluate(() => window.lanecatSiteMark);
  check(k.names.length === 1 && k.names[0].endsWith('-next') && mark === 'next',
    `a changed site replaces the kept one (${k.names.join(', ')})`);
  await context.close();
}

// First title frame (from the page's start) and the frame rate on the title, per viewport: while
// the clips and navigation meshes are made between frames, and after.
async function measure(browser, url, runs) {
  const stats = (xs) => {
    if (!xs.length) return 'none';
    const s = [...xs].sort((a, b) => a - b);
    return `min ${s[0].toFixed(0)} median ${s[Math.floor(s.length / 2)].toFixed(0)} max ${s[s.length - 1].toFixed(0)}`;
  };
  for (const [name, device] of [['390x844x2', PHONE], ['1280x800', DESKTOP]]) {
    const first = [];
    const drained = [];
    const busy = [];
    const idle = [];
    const busyGap = [];
    const idleGap = [];
    for (let i = 0; i < runs; i++) {
      const { context, page } = await open(browser, device, { args: ['--fps-report'], worker: false });
      let doneAt = null;
      const rates = [];
      page.on('console', (m) => {
        const f = /^fps ([\d.]+)/.exec(m.text());
        if (f) rates.push({ fps: Number(f[1]), late: doneAt !== null });
      });
      await page.goto(url);
      await page.waitForFunction(() => window.lanecatFirstTitle, null, { timeout: 60000 });
      const titleAt = await page.evaluate(() => {
        window.lanecatSeen.longest = 0;
        return window.lanecatFirstTitle;
      });
      first.push(titleAt);
      const end = Date.now() + 60000;
      while (doneAt === null && Date.now() < end) {
        const t = await trace(page);
        if (t && t.scene === 'Title' && !t.backgroundWork) {
          doneAt = await page.evaluate(() => performance.now());
          busyGap.push(await page.evaluate(() => {
            const g = window.lanecatSeen.longest;
            window.lanecatSeen.longest = 0;
            return g;
          }));
        }
        else await page.waitForTimeout(100);
      }
      if (doneAt !== null) drained.push(doneAt - titleAt);
      await page.waitForTimeout(8500);
      idleGap.push(await page.evaluate(() => window.lanecatSeen.longest));
      // A report covers the two seconds before it: the first one after the work is done may
      // still hold some of it, and the first of all holds the boot.
      const late = rates.filter((r) => r.late);
      for (const r of rates.slice(1).filter((r) => !r.late)) busy.push(r.fps);
      for (const r of late.slice(1)) idle.push(r.fps);
      await context.close();
    }
    console.log(`${name}: first title frame ms ${stats(first)}; background work done ms after it ${stats(drained)}`);
    console.log(`${name}: title fps while it runs ${stats(busy)} (${busy.length} reports), after ${stats(idle)} (${idle.length} reports)`);
    console.log(`${name}: longest frame ms while it runs ${stats(busyGap)}, after ${stats(idleGap)}`);
  }
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  // A phone's browser lets a page make sound only after a touch.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--autoplay-policy=user-gesture-required'],
});
// A copy of the site, which the update check changes.
const siteCopy = mkdtempSync(path.join(os.tmpdir(), 'lanecat-site-'));
cpSync(site, siteCopy, { recursive: true });
const server = await serve(siteCopy);
try {
  if (third === '--measure') {
    await measure(browser, server.url, Number(fourth || 5));
  } else {
    for (const [name, run] of [
      ['phone', () => phone(browser, server.url)],
      ['audio', () => audio(browser, server.url)],
      ['landscape phone', () => landscapePhone(browser, server.url)],
      ['replay', () => replay(browser, server.url, third)],
      ['replay on a phone', () => replay(browser, server.url, third, PHONE, '14-phone-replay')],
      ['offline', () => offline(browser, server.url, siteCopy)],
    ]) {
      try {
        await run();
      } catch (e) {
        check(false, `${name}: ${e.message}`);
      }
    }
    check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
  }
} finally {
  await browser.close();
  server.stop();
  rmSync(siteCopy, { recursive: true, force: true });
}
if (third !== '--measure') {
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}
