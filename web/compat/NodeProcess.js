// The programs run by node (the simulator, the tests) work on the real file system as a
// desktop program does. Appended after emscripten 3.1's runtime (--post-js), before main runs.
if (typeof process === 'object' && typeof ENV === 'object') {
  // The process's environment, which the runtime would hide behind defaults of its own.
  Object.assign(ENV, process.env);
}
if (typeof FS === 'object' && typeof FS.utime === 'function') {
  // The runtime hands node's utimes milliseconds where it takes seconds: a file's time set from
  // C++ would land centuries ahead.
  const utime = FS.utime;
  FS.utime = (path, atime, mtime) => utime(path, atime / 1000, mtime / 1000);
}
