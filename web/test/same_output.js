// Runs a native executable and its browser build (under node) with the same arguments and
// fails unless both print the same standard output and exit the same way.
//   node same_output.js NATIVE_EXE WEB_JS [ARGS...]
"use strict";
const { spawnSync } = require("child_process");

const [native, web, ...args] = process.argv.slice(2);
const run = (command, commandArgs) => {
  const result = spawnSync(command, commandArgs, { encoding: "utf8", timeout: 240000 });
  if (result.error) throw result.error;
  return result;
};
const a = run(native, args);
const b = run(process.execPath, ["--no-experimental-fetch", web, ...args]);
console.log(`native (${a.status}):\n${a.stdout}`);
console.log(`browser build (${b.status}):\n${b.stdout}`);
if (a.status !== 0 || a.stdout.length === 0) {
  console.error(`the native run failed:\n${a.stderr}`);
  process.exit(1);
}
if (a.status !== b.status || a.stdout !== b.stdout) {
  console.error(`the browser build differs from the native one:\n${b.stderr.slice(-4000)}`);
  process.exit(1);
}
