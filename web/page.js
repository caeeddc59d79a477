'use strict';
// The page of the three programs: the module of lobedeck-tools.js runs the
// program chosen on the file chosen, in the folder /work of its file
// system; this script shows its screen in the canvas, hands it the page's
// keys and gestures (the module turns them into the window's keys), keeps
// config.dat and the printer file in the browser's storage and offers what
// the program writes.

(() => {
  const workFolder = '/work';
  const configName = 'config.dat';
  const printerName = 'LPT1.PRN';
  // The printer's paper drawn at 72 dots per inch: 552 pixels across.
  const printerDpi = 72;
  // One notch of a wheel, as browsers report it in pixels.
  const wheelNotch = 100;
  // The pointer events of the module (page.h).
  const pointerEvent = {press: 0, move: 1, release: 2, wheel: 3};
  // What pageKeyDown says a key press is.
  const press = {browsers: 0, programs: 1, saveScreen: 2, fullScreen: 3};

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const monitor = $('monitor');
  const context = canvas.getContext('2d');

  let tools = null;    // the module, once it is ready
  let exported = {};   // its functions for the page's events
  let chosen = null;   // the file chosen: {name, bytes, handle, example}
  let running = null;  // the program that runs: {program, name, stopped}
  let lastProgram = null;
  let warming = false; // while the programs run unseen as the page loads
  let wakeUp = null;   // keeps the promise the sleeping program waits on
  const seen = new Map();  // the files of the working folder as last seen

  // What the tests and the benchmark read: the time from choosing a file to
  // the first picture, from a key or gesture to its picture, and how often
  // the program went to sleep.
  const timings = {chosenAt: null, firstPicture: null, eventAt: null, frames: [], waits: 0};
  window.pageTimings = timings;

  const setState = (state) => { document.body.dataset.state = state; };
  const chosenProgram = () => document.querySelector('input[name=program]:checked').value;
  const decoder = new TextDecoder('windows-1252');

  // --- Browser storage: files by name, in IndexedDB ---

  let database = null;

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('lobedeck-tools', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // A transaction on the store of files: done as a whole or not at all, so a
  // failed write leaves the file as it was.
  function transact(mode, act) {
    return new Promise((resolve, reject) => {
      const transaction = database.transaction('files', mode);
      const request = act(transaction.objectStore('files'));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  }

  const storedFile = (name) => transact('readonly', (files) => files.get(name));
  const storeFile = (name, bytes) => transact('readwrite', (files) => files.put(bytes, name));
  const unstoreFile = (name) => transact('readwrite', (files) => files.delete(name));

  // --- The working folder ---

  const exists = (path) => tools.FS.analyzePath(path).exists;

  function stampOf(path) {
    const status = tools.FS.stat(path);
    return `${status.ino} ${status.size} ${status.mtime.getTime()}`;
  }

  // Puts a file into the working folder as the program will find it, under
  // a new inode, as an editor saving it anew does.
  function putFile(name, bytes) {
    const temporary = `.${name}.new`;
    tools.FS.writeFile(temporary, bytes);
    tools.FS.rename(temporary, name);
    seen.set(name, stampOf(name));
  }

  function removeFile(name) {
    if (exists(name)) tools.FS.unlink(name);
    seen.delete(name);
  }

  // The files of the working folder, sub-folders included.
  function filesIn(folder) {
    const files = [];
    for (const entry of tools.FS.readdir(folder)) {
      if (entry === '.' || entry === '..') continue;
      const path = folder === '.' ? entry : `${folder}/${entry}`;
      if (tools.FS.isDir(tools.FS.stat(path).mode)) files.push(...filesIn(path));
      else files.push(path);
    }
    return files;
  }

  // Takes what the program wrote since the last look: config.dat and the
  // printer file into the browser's storage, anything else offered for
  // download. Called whenever the program waits and when it ends.
  function takeWrittenFiles() {
    for (const path of filesIn('.')) {
      const stamp = stampOf(path);
      if (seen.get(path) === stamp) continue;
      seen.set(path, stamp);
      if (chosen && path === chosen.name) continue;
      const bytes = tools.FS.readFile(path);
      if (path === configName) keepFile(path, bytes, showConfig);
      else if (path === printerName && bytes.length === 0) forgetPrinterFile();
      else if (path === printerName) keepFile(path, bytes, showPrinterFile);
      else offerWrittenFile(path, bytes);
    }
  }

  function keepFile(name, bytes, show) {
    show(bytes);
    storeFile(name, bytes).catch((error) =>
      note(`${name} could not be kept in this browser's storage (${error}); the copy kept before stays`));
  }

  // --- The page's half of the front end (platform/web/page.h) ---

  function show(pixels, width, height) {
    if (warming) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
    context.putImageData(new ImageData(data, width, height), 0, 0);
    const now = performance.now();
    if (timings.chosenAt !== null && timings.firstPicture === null) {
      timings.firstPicture = now - timings.chosenAt;
    }
    if (timings.eventAt !== null) {
      timings.frames.push(now - timings.eventAt);
      timings.eventAt = null;
    }
  }

  // The pixels of a picture as the bytes of a PNG file, as the browser
  // encodes a canvas.
  function png(pixels, width, height) {
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
    scratch.getContext('2d').putImageData(new ImageData(data, width, height), 0, 0);
    const text = atob(scratch.toDataURL('image/png').split(',')[1]);
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  }

  function setTitle(title) {
    if (warming) return;
    document.title = title;
  }

  // The program waits for a key: it sleeps until the next event, or as long
  // as it asks when that is not negative.
  function nextEvent(milliseconds) {
    if (warming) {
      exported.stop();
      return Promise.resolve();
    }
    ++timings.waits;
    takeWrittenFiles();
    setState('waiting');
    return new Promise((resolve) => {
      wakeUp = resolve;
      if (milliseconds >= 0) setTimeout(wake, milliseconds);
    });
  }

  function wake() {
    if (wakeUp === null) return;
    const resolve = wakeUp;
    wakeUp = null;
    setState('running');
    resolve();
  }

  // --- Running a program ---

  async function start() {
    if (tools === null || chosen === null) return;
    await stop();
    const program = chosenProgram();
    const run = {program, name: chosen.name, stopped: false};
    running = run;
    lastProgram = program;
    putFile(chosen.name, chosen.bytes);
    $('report').textContent = '';
    $('report').hidden = true;
    $('again').hidden = true;
    $('status').textContent = `${program} runs on ${chosen.name}.`;
    setState('running');
    canvas.focus();
    const status = await tools.ccall('runProgram', 'number', ['string', 'string'],
                                     [program, chosen.name], {async: true});
    running = null;
    takeWrittenFiles();
    $('status').textContent = run.stopped ? `${program} was stopped.`
                                          : `${program} ended with status ${status}.`;
    $('again').hidden = false;
    setState('ended');
  }

  // Ends the program that runs, if one does, at its next wait for a key.
  async function stop() {
    const run = running;
    if (run === null) return;
    run.stopped = true;
    exported.stop();
    wake();
    while (running === run) await new Promise((resolve) => setTimeout(resolve, 5));
  }

  // A file chosen: the program chosen starts on it; the same file chosen
  // again while its program runs is read again, as a saved file is.
  async function choose(file) {
    timings.chosenAt = performance.now();
    timings.firstPicture = null;
    if (running !== null && running.name === file.name && running.program === chosenProgram() &&
        !running.stopped) {
      chosen = file;
      follow(file);
      putFile(file.name, file.bytes);
      exported.fileChanged();
      wake();
      return;
    }
    if (chosen !== null && chosen.name !== file.name) removeFile(chosen.name);
    chosen = file;
    follow(file);
    const address = new URL(location.href);
    address.search = '';
    if (file.example) {
      address.searchParams.set('program', chosenProgram());
      address.searchParams.set('example', file.name);
    }
    history.replaceState(null, '', address);
    await start();
  }

  async function chooseFile(file, handle) {
    if (file.name.toLowerCase() === configName) {
      takeConfig(new Uint8Array(await file.arrayBuffer()));
      return;
    }
    await choose({name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle,
                  modified: file.lastModified, size: file.size});
  }

  async function chooseExample(name) {
    const response = await fetch(`examples/${encodeURIComponent(name)}`);
    if (!response.ok) {
      note(`The example ${name} cannot be loaded (${response.status}).`);
      return;
    }
    await choose({name, bytes: new Uint8Array(await response.arrayBuffer()), example: true});
  }

  // --- Following a file where the browser lets the page look at it again ---

  let following = null;

  function follow(file) {
    clearTimeout(following);
    following = null;
    if (file.handle) following = setTimeout(() => lookAgain(file), 500);
  }

  async function lookAgain(file) {
    if (chosen !== file) return;
    try {
      const now = await file.handle.getFile();
      if (now.lastModified !== file.modified || now.size !== file.size) {
        await chooseFile(now, file.handle);
        return;
      }
    } catch (error) {
      // A file being saved may be missing for a moment; look again later.
    }
    following = setTimeout(() => lookAgain(file), document.hidden ? 2000 : 500);
  }

  // --- Keys, gestures and the page's commands ---

  const isFormField = (target) => ['INPUT', 'SELECT', 'TEXTAREA'].includes(target.tagName);

  function onKeyDown(event) {
    if (tools === null || isFormField(event.target)) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.getModifierState('NumLock') ? 4 : 0) | (event.ctrlKey ? 8 : 0) |
                      (event.metaKey ? 16 : 0);
    const action = exported.keyDown(event.code, event.key, modifiers);
    if (action === press.browsers) return;
    event.preventDefault();
    if (action === press.programs) {
      if (running === null) return;
      timings.eventAt ??= performance.now();
      wake();
    } else if (!event.repeat) {
      if (action === press.saveScreen) saveScreen();
      else toggleFullScreen();
    }
  }

  let wheelTurned = 0;

  function onPointer(kind, event, notches = 0) {
    if (running === null) return;
    const area = canvas.getBoundingClientRect();
    exported.pointer(kind, Math.floor(event.clientX - area.left), Math.floor(event.clientY - area.top),
                     Math.round(area.width), Math.round(area.height), notches);
    timings.eventAt ??= performance.now();
    wake();
  }

  function onWheel(event) {
    event.preventDefault();
    const scale = [1, wheelNotch / 3, wheelNotch * 3][event.deltaMode];
    wheelTurned -= event.deltaY * scale;
    const notches = Math.trunc(wheelTurned / wheelNotch);
    if (notches === 0) return;
    wheelTurned -= notches * wheelNotch;
    onPointer(pointerEvent.wheel, event, notches);
  }

  function saveScreen() {
    if (lastProgram === null) return;
    const counter = `screenshots of ${lastProgram}`;
    const number = Number(localStorage.getItem(counter) || 0) + 1;
    localStorage.setItem(counter, String(number));
    const name = `${lastProgram}-${String(number).padStart(3, '0')}.png`;
    canvas.toBlob((blob) => download(blob, name), 'image/png');
    note(`saved ${name}`);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else monitor.requestFullscreen().catch((error) => note(`No full screen: ${error.message}`));
  }

  // The picture at a whole multiple of the screen seen as 640 x 480 in
  // device pixels, as large as fits (smaller when not even one fits), 4:3 as
  // on a PC monitor; the monitor's black around it.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = monitor.clientWidth * ratio;
    const height = monitor.clientHeight * ratio;
    const fits = Math.min(width / 640, height / 480);
    const times = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = `${640 * times / ratio}px`;
    canvas.style.height = `${480 * times / ratio}px`;
  }

  // --- The side of the page ---

  function note(text) {
    if (warming) return;
    const report = $('report');
    report.hidden = false;
    report.textContent += `${text}\n`;
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function offerBlob(link, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes]));
  }

  function showConfig(bytes) {
    $('config-text').textContent = decoder.decode(bytes);
    offerBlob($('config-download'), bytes);
  }

  // A config.dat from elsewhere (dropped, or the example's on reset) is the
  // one the programs find from now on.
  function takeConfig(bytes) {
    putFile(configName, bytes);
    keepFile(configName, bytes, showConfig);
  }

  function showPrinterFile(bytes) {
    $('printer').hidden = false;
    $('printer-size').textContent = `${bytes.length.toLocaleString('en')} bytes`;
    offerBlob($('printer-download'), bytes);
    drawPaper(bytes);
  }

  function forgetPrinterFile() {
    $('printer').hidden = true;
    unstoreFile(printerName).catch((error) =>
      note(`${printerName} could not be removed from this browser's storage (${error})`));
  }

  // What escp2png draws from the printer file, at the paper's proportions.
  function drawPaper(bytes) {
    const paper = $('paper');
    const input = tools._malloc(bytes.length);
    const size = tools._malloc(8);
    tools.HEAPU8.set(bytes, input);
    const pixels = exported.drawPrinterPage(input, bytes.length, printerDpi, size, size + 4);
    tools._free(input);
    const width = tools.HEAP32[size >> 2];
    const height = tools.HEAP32[(size >> 2) + 1];
    tools._free(size);
    if (pixels === 0) {
      paper.width = paper.height = 1;
      note('The printer file is too large to draw.');
      return;
    }
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
      rgba.fill(tools.HEAPU8[pixels + i], 4 * i, 4 * i + 3);
      rgba[4 * i + 3] = 255;
    }
    paper.width = width;
    paper.height = height;
    paper.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
    paper.toBlob((blob) => offerBlob($('printer-picture-download'), blob), 'image/png');
  }

  // Offered under its own name, without the folders the program put it in.
  function offerWrittenFile(path, bytes) {
    $('written').hidden = false;
    const list = $('written-files');
    let link = [...list.querySelectorAll('a')].find((a) => a.textContent === path);
    if (!link) {
      link = document.createElement('a');
      link.download = path.split('/').pop();
      link.textContent = path;
      list.appendChild(document.createElement('li')).appendChild(link);
    }
    offerBlob(link, bytes);
  }

  // Texts in the module's memory for as long as `act` runs.
  function withTexts(texts, act) {
    const pointers = texts.map((text) => {
      const size = tools.lengthBytesUTF8(text) + 1;
      const pointer = tools._malloc(size);
      tools.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return act(...pointers);
    } finally {
      for (const pointer of pointers) tools._free(pointer);
    }
  }

  // Each program once on an example, unseen, up to its first wait for a key,
  // in a folder of its own: the browser compiles a module's code as it first
  // runs, and a program's first run took several times as long as the next.
  async function warmUp(config) {
    const folder = '/warm';
    tools.FS.mkdir(folder);
    tools.FS.chdir(folder);
    tools.FS.writeFile(configName, config);
    warming = true;
    try {
      for (const [program, example] of [['lobedeck', 'dipole.out'], ['wirelook-out', 'dipole.out'],
                                        ['wirelook-in', 'dipole.nec']]) {
        const response = await fetch(`examples/${example}`);
        if (!response.ok) continue;
        tools.FS.writeFile(example, new Uint8Array(await response.arrayBuffer()));
        await tools.ccall('runProgram', 'number', ['string', 'string'], [program, example],
                          {async: true});
      }
    } finally {
      warming = false;
      tools.FS.chdir(workFolder);
    }
  }

  // --- Starting up ---

  async function exampleConfig() {
    const response = await fetch(`examples/${configName}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function loadExamples() {
    const names = await (await fetch('examples/index.json')).json();
    for (const name of names) $('example').add(new Option(name, name));
  }

  function listen() {
    document.addEventListener('keydown', onKeyDown);
    monitor.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      monitor.setPointerCapture(event.pointerId);
      onPointer(pointerEvent.press, event);
    });
    monitor.addEventListener('pointermove', (event) => {
      if (event.buttons & 1) onPointer(pointerEvent.move, event);
    });
    monitor.addEventListener('pointerup', (event) => {
      if (event.button === 0) onPointer(pointerEvent.release, event);
    });
    monitor.addEventListener('wheel', onWheel, {passive: false});
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', async (event) => {
      event.preventDefault();
      // The items are gone once the handler has waited for anything.
      const item = [...event.dataTransfer.items].find((i) => i.kind === 'file');
      if (!item) return;
      const file = item.getAsFile();
      const handle = item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
      await chooseFile(file, await handle);
    });
    $('open').addEventListener('click', async () => {
      if (!window.showOpenFilePicker) {
        $('file').click();
        return;
      }
      try {
        const [handle] = await window.showOpenFilePicker();
        await chooseFile(await handle.getFile(), handle);
      } catch (error) {
        if (error.name !== 'AbortError') note(`The file cannot be opened: ${error.message}`);
      }
    });
    $('file').addEventListener('change', async () => {
      const file = $('file').files[0];
      $('file').value = '';
      if (file) await chooseFile(file, null);
    });
    $('example').addEventListener('change', async () => {
      const name = $('example').value;
      $('example').value = '';
      if (name) await chooseExample(name);
    });
    for (const radio of document.querySelectorAll('input[name=program]')) {
      radio.addEventListener('change', () => chosen && choose({...chosen, handle: chosen.handle}));
    }
    $('again').addEventListener('click', start);
    $('fullscreen').addEventListener('click', toggleFullScreen);
    $('screenshot').addEventListener('click', saveScreen);
    $('config-show').addEventListener('click', () => {
      $('config-text').hidden = !$('config-text').hidden;
    });
    $('config-reset').addEventListener('click', async () => takeConfig(await exampleConfig()));
    // Emptied rather than removed: a program that has it open goes on
    // appending to it.
    $('printer-remove').addEventListener('click', () => {
      if (exists(printerName)) tools.FS.truncate(printerName, 0);
      takeWrittenFiles();
    });
  }

  async function startUp() {
    layout();
    const [module] = await Promise.all([
      createTools({page: {show, setTitle, nextEvent, png}, printErr: note, print: note}),
      openDatabase().then((opened) => { database = opened; }),
      loadExamples(),
    ]);
    tools = module;
    // The module's functions called straight: its ccall would take the
    // sleeping program's promise for its own.
    exported = {
      keyDown: (code, key, modifiers) => withTexts([code, key], (codeText, keyText) =>
        tools._pageKeyDown(codeText, keyText, modifiers)),
      pointer: tools._pagePointer,
      fileChanged: tools._pageFileChanged,
      stop: tools._pageStop,
      drawPrinterPage: tools._drawPrinterPage,
    };
    tools.FS.mkdir(workFolder);
    tools.FS.chdir(workFolder);
    const config = (await storedFile(configName)) || (await exampleConfig());
    // A page whose address starts a program starts it at once.
    const asked = new URLSearchParams(location.search);
    if (!asked.get('example')) await warmUp(config);
    takeConfig(config);
    const printed = await storedFile(printerName);
    if (printed) {
      putFile(printerName, printed);
      showPrinterFile(printed);
    }
    listen();
    for (const fieldset of document.querySelectorAll('header fieldset')) fieldset.disabled = false;
    $('status').textContent = 'Choose a program and a file.';
    setState('ready');
    const radio = document.querySelector(`input[name=program][value="${asked.get('program')}"]`);
    if (radio) radio.checked = true;
    if (asked.get('example')) await chooseExample(asked.get('example'));
  }

  startUp().catch((error) => {
    $('status').textContent = `The programs cannot start: ${error}`;
    setState('failed');
  });
})();
