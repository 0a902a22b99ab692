// The browser game in headless Chromium as a phone (412 × 915 CSS pixels, touch): it gets to
// its menu, a tap on Race where the driver says the button is opens the map panel, a race
// runs to its result through window.torqueduke.driver, and a reload finds the progress kept.
//   node page_test.js PAGE_FOLDER
"use strict";
const assert = require("assert/strict");
const path = require("path");
const puppeteer = require(path.join(__dirname, "..", "node_modules", "puppeteer-core"));
const { serve } = require(path.join(__dirname, "..", "serve.js"));

const phone = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function main() {
  const server = await serve(process.argv[2], 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.TDK_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let passed = 0;
  const failed = [];
  const check = async (name, body) => {
    try {
      await body();
      ++passed;
      console.log(`[ok] ${name}`);
    } catch (error) {
      failed.push(name);
      console.log(`[failed] ${name}: ${error.stack || error}`);
    }
  };
  try {
    const page = await browser.newPage();
    page.on("console", (message) => process.env.TDK_PAGE_LOG && console.log(message.text()));
    await page.emulate({
      viewport: phone,
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Mobile Safari/537.36",
    });
    // The game's address with the headless game's options: the player's car drives itself.
    const address = `http://127.0.0.1:${server.address().port}/?arg=--headless&arg=--seed&arg=7`;
    const load = async () => {
      const began = Date.now();
      await page.goto(address, { waitUntil: "load" });
      await page.evaluate(() => window.torqueduke.ready);
      return (Date.now() - began) / 1000;
    };
    const ask = async (request) => JSON.parse(await page.evaluate(
      (line) => window.torqueduke.driver(line), JSON.stringify(request)));
    const active = async (p) => (await ask({ op: "until", active: { path: p }, seconds: 0 })).ok;

    let readySeconds = 0;
    await check("the page is ready to play within 5 s", async () => {
      readySeconds = await load();
      console.log(`ready ${readySeconds.toFixed(2)} s after the load began`);
      assert.ok(readySeconds < 5, `ready after ${readySeconds} s`);
      assert.equal((await ask({ op: "hello" })).protocol, 1);
      const engine = await ask({ op: "engine" });
      assert.deepEqual(engine.resolution, [phone.width * 2, phone.height * 2],
                       "the screen is the phone's at its pixel ratio");
    });

    // A tap at the centre of the widget at `path`, as the page's CSS pixels place it.
    const tap = async (widgetPath) => {
      const rect = (await ask({ op: "widget", path: widgetPath })).rect;
      const screen = (await ask({ op: "engine" })).resolution;
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      const x = rect[0] + rect[2] / 2, y = rect[1] + rect[3] / 2;
      await page.touchscreen.tap(box.left + (x / screen[0]) * box.width,
                                 box.top + (1 - y / screen[1]) * box.height);
    };

    await check("a tap on the name box brings up the keyboard, and what it types is the name",
                async () => {
      assert.ok((await ask({ op: "load", scene: "Boot" })).ok);
      assert.ok((await ask({ op: "until", scene: "character", seconds: 20 })).ok);
      await ask({ op: "step", frames: 2 });
      await tap("Canvas/Name");
      const editing = await ask({ op: "until", active: { path: "Canvas/Name" }, seconds: 1 });
      assert.ok(editing.ok);
      await ask({ op: "step", frames: 2 });
      assert.equal((await ask({ op: "widget", path: "Canvas/Name" })).editing, true);
      assert.equal(await page.evaluate(() => document.activeElement.id), "typing",
                   "the hidden text box has the focus, so a phone shows its keyboard");
      await page.keyboard.type("Duke");
      await page.keyboard.press("Backspace");
      await page.keyboard.type("e");
      await page.keyboard.press("Enter");
      await ask({ op: "step", frames: 3 });
      const name = await ask({ op: "widget", path: "Canvas/Name" });
      assert.equal(name.text, "Duke");
      assert.equal(name.editing, false);
      assert.notEqual(await page.evaluate(() => document.activeElement.id), "typing");
    });

    await check("a tap on Race at the driver's rect opens the map panel", async () => {
      const loaded = await ask({ op: "load", scene: "MENU" });
      assert.ok(loaded.ok, JSON.stringify(loaded));
      // The menu's greetings first, one at a time, closed as a player would, until a tap at
      // the centre of Race meets Race.
      const rect = (await ask({ op: "widget", path: "Canvas/Home/Race" })).rect;
      const screen = (await ask({ op: "engine" })).resolution;
      const x = rect[0] + rect[2] / 2, y = rect[1] + rect[3] / 2;
      let met = null;
      for (let look = 0; look < 50; ++look) {
        met = (await ask({ op: "hit", x, y })).path;
        if (met === "Canvas/Home/Race" || (met || "").startsWith("Canvas/Home/Race/")) break;
        for (const popup of ["Canvas/FirstLoginPanel", "Canvas/FuelRewardPanel"])
          if (await active(popup)) await ask({ op: "press", path: `${popup}/Close` });
        await ask({ op: "wait", seconds: 0.2 });
      }
      assert.ok(met === "Canvas/Home/Race" || met.startsWith("Canvas/Home/Race/"),
                `a tap on Race meets ${met}`);
      // Screen pixels (origin bottom-left) to the page's CSS pixels.
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      await page.touchscreen.tap(box.left + (x / screen[0]) * box.width,
                                 box.top + (1 - y / screen[1]) * box.height);
      const shown = await ask({ op: "until", active: { path: "Canvas/MapPanel" }, seconds: 5 });
      assert.ok(shown.ok, "the map panel did not open: " + JSON.stringify(shown));
      if (process.env.TDK_WEB_SHOTS) {
        await new Promise((resolve) => setTimeout(resolve, 1000));
        await page.screenshot({ path: path.join(process.env.TDK_WEB_SHOTS, "web-maps.png") });
      }
    });

    let before = null;
    await check("a race plays to its result through the driver", async () => {
      // Stage 1 of Istanbul, against its rivals.
      assert.ok((await ask({ op: "store.set", key: "stage", type: "int", value: 1 })).ok);
      assert.ok((await ask({ op: "load", scene: "ISTANBUL" })).ok);
      // The race as the page plays it on its own for a while: the browser's frames (each runs
      // the game's and draws it), and a picture.
      const first = (await ask({ op: "scene" })).frame;
      const shown = await page.evaluate(() => new Promise((resolve) => {
        const began = performance.now();
        let count = 0;
        const tick = () => {
          ++count;
          if (performance.now() - began < 6000) requestAnimationFrame(tick);
          else resolve({ count, ms: performance.now() - began });
        };
        requestAnimationFrame(tick);
      }));
      const frames = (await ask({ op: "scene" })).frame - first;
      console.log(`race: ${shown.count} browser frames in ${(shown.ms / 1000).toFixed(1)} s, ` +
                  `${(shown.ms / shown.count).toFixed(1)} ms a frame; ${frames} game frames`);
      if (process.env.TDK_WEB_SHOTS)
        await page.screenshot({ path: path.join(process.env.TDK_WEB_SHOTS, "web-race.png") });
      assert.ok(frames > 0, "the race did not run on the page's own frames");
      let result = null;
      for (let i = 0; i < 60 && result === null; ++i) {
        await ask({ op: "wait", seconds: 5 });
        for (const panel of ["Victory", "Lose", "GameOver"])
          if (await active(`Canvas/${panel}`)) result = panel;
      }
      console.log(`the race ended in ${result}`);
      assert.ok(result !== null, "no result panel");
      before = (await ask({ op: "store.dump" })).keys;
      assert.ok(Object.keys(before).length > 0, "the race stored nothing");
    });

    await check("a reload finds the progress kept", async () => {
      assert.ok(before !== null, "no race to compare with");
      await load();
      const after = (await ask({ op: "store.dump" })).keys;
      assert.deepEqual(after, before);
    });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed.length} failed`);
  process.exit(failed.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
