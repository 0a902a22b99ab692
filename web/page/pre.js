// Before the game starts: the data folder /data is the page's IndexedDB, read in first, so
// the game opens its store and save files as the last visit left them.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("data folder");
  FS.syncfs(true, (error) => {
    if (error) console.error("the saved game could not be read: " + error);
    removeRunDependency("data folder");
  });
});
