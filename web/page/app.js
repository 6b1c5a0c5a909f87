// The page: files chosen or dropped are read by the WebAssembly core in this
// browser, shown with what they hold, and converted into the chosen formats
// as downloads named as drummap-export names them. Nothing is sent anywhere.
//
// Hostile files stay bounded: the core refuses inputs over 8 MiB (they are
// refused here before they are read) and reads every format in time linear
// in its size (bench/worst_case_bench.sh: under a second at the limit). It
// runs in a worker of its own (worker.js), so that the page answers while a
// file is read or converted, whatever the file.
'use strict';

const kMaxBytes = 8 * 1024 * 1024;
const inputs = [];  // {name, stem, bytes, info}
let core = null;
let results = [];   // {fileName, bytes}
const extensions = new Map();  // format name -> extension
let converting = false;

// The core's calls, answered by the worker in the order they are made.
function startCore() {
  const worker = new Worker('worker.js');
  const pending = new Map();  // id -> {resolve, reject}
  let next = 0;
  worker.onmessage = (event) => {
    const { id, result, error } = event.data;
    const call = pending.get(id);
    pending.delete(id);
    if (error !== undefined) call.reject(new Error(error));
    else call.resolve(result);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    for (const call of pending.values()) call.reject(new Error(event.message || 'the converter stopped'));
    pending.clear();
  };
  const call = (name, ...args) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, call: name, args });
  });
  return {
    formats: () => call('formats'),
    inspect: (bytes, options) => call('inspect', bytes, options),
    convert: (bytes, options, format, stem) => call('convert', bytes, options, format, stem),
  };
}

const $ = (id) => document.getElementById(id);

function options() {
  return {
    noteNames: $('note-names').checked,
    keepOrder: $('keep-order').checked,
    strict: $('strict').checked,
    octave: $('octave').value,
  };
}

// A call that could not be answered (the worker stopped): said in the status.
function failed(error) {
  $('status').textContent = `The converter stopped: ${error.message}`;
}

function line(className, text) {
  const span = document.createElement('span');
  span.className = 'note ' + className;
  span.textContent = text;
  return span;
}

function showInputs() {
  const list = $('inputs');
  list.textContent = '';
  inputs.forEach((input, index) => {
    const item = document.createElement('li');
    if (!input.info.ok) {
      item.classList.add('refused');
      item.append(document.createTextNode(input.name));
      item.append(line('reason', input.info.reason));
    } else {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = input.name;
      button.setAttribute('aria-label', `${input.name}: show what it holds`);
      button.addEventListener('click', () => showDetails(index).catch(failed));
      item.append(button);
      item.append(line('', `${input.info.description}, "${input.info.title || input.stem}", ` +
                           `${input.info.named} named ${input.info.named === 1 ? 'note' : 'notes'}`));
      for (const warning of input.info.warnings) item.append(line('warning', warning));
      if (input.info.noNames) item.append(line('warning', input.info.noNames));
    }
    for (const loss of input.losses || []) item.append(line('loss', loss));
    list.append(item);
  });
  $('convert').disabled = !core || converting || !inputs.some((input) => input.info.ok);
}

async function showDetails(index) {
  const input = inputs[index];
  const info = await core.inspect(input.bytes, options());
  $('details').hidden = false;
  $('details-heading').textContent = input.name;
  const summary = [`format: ${info.format} (${info.description})`, `title: ${info.title || '(none)'}`];
  if (info.models.length) summary.push(`models: ${info.models.join(', ')}`);
  if (info.lists.length) summary.push(`note-name lists: ${info.lists.join(', ')} (read: ${info.list})`);
  $('details-summary').textContent = summary.join('\n');
  const table = $('details-table');
  table.textContent = '';
  const head = table.createTHead().insertRow();
  for (const heading of info.headings) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = heading;
    head.append(cell);
  }
  const body = table.createTBody();
  for (const row of info.rows) {
    const tr = body.insertRow();
    for (const value of row) tr.insertCell().textContent = value;
  }
}

async function addFiles(files) {
  for (const file of [...files]) {
    const stem = file.name.replace(/\.[^.]*$/, '') || file.name;
    if (file.size > kMaxBytes) {
      inputs.push({ name: file.name, stem, bytes: null,
                    info: { ok: false, reason: 'larger than 8 MiB, more than any drum map' } });
      continue;
    }
    $('status').textContent = `Reading ${file.name}...`;
    const bytes = new Uint8Array(await file.arrayBuffer());
    let info;
    try {
      info = await core.inspect(bytes, options());
    } catch (error) {
      info = { ok: false, reason: `could not be read: ${error.message}` };
    }
    inputs.push({ name: file.name, stem, bytes, info });
  }
  $('status').textContent = '';
  showInputs();
}

async function convert() {
  if (converting) return;
  converting = true;
  $('convert').disabled = true;
  $('download-all').disabled = true;
  $('status').textContent = 'Converting...';
  try {
    await convertAll();
  } catch (error) {
    $('status').textContent = `The conversion stopped: ${error.message}`;
  } finally {
    converting = false;
    showInputs();
  }
}

async function convertAll() {
  results = [];
  const chosen = [...document.querySelectorAll('#formats input:checked')].map((box) => box.value);
  const list = $('results');
  list.textContent = '';
  // Two files of one run never share a name, as on the command line: the
  // core numbers a name that one of its extension has (the others cannot
  // meet it) and titles the file by its name.
  const taken = new Map();  // extension -> file names
  // Ardour keeps one device per model: each MIDI name document of a run
  // names its own, as on the command line.
  const models = [];
  for (const input of inputs) {
    input.losses = [];
    if (!input.info.ok) continue;
    for (const format of chosen) {
      const extension = extensions.get(format);
      if (!taken.has(extension)) taken.set(extension, []);
      // One after the other: each MIDI name document takes the models of
      // the ones before, and each file the names of the ones before.
      const result = await core.convert(input.bytes,
                                        { ...options(), modelTaken: models, fileTaken: taken.get(extension) },
                                        format, input.stem);
      if (result.model !== undefined) models.push(result.model);
      const item = document.createElement('li');
      if (!result.ok) {
        item.classList.add('refused');
        item.append(document.createTextNode(`${input.name} as ${format}`));
        item.append(line('reason', result.reason));
        list.append(item);
        continue;
      }
      const fileName = result.fileName;
      taken.get(extension).push(fileName);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([result.bytes]));
      link.download = fileName;
      link.textContent = fileName;
      item.append(link);
      for (const loss of result.losses) {
        item.append(line('loss', loss));
        input.losses.push(`${fileName}: ${loss}`);
      }
      list.append(item);
      results.push({ fileName, bytes: result.bytes });
    }
  }
  $('status').textContent = `${results.length} ${results.length === 1 ? 'file' : 'files'} ready.`;
  $('download-all').disabled = results.length === 0;
}

function downloadAll() {
  const files = {};
  for (const result of results) files[result.fileName] = result.bytes;
  const zip = fflate.zipSync(files, { level: 6 });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
  link.download = 'drum maps.zip';
  document.body.append(link);
  link.click();
  link.remove();
}

async function start() {
  const worker = startCore();
  const rows = await worker.formats();
  core = worker;
  for (const row of rows) extensions.set(row.name, row.extension);
  const formats = $('formats');
  $('read-formats').textContent = `Read: ${rows.map((row) => row.description).join('; ')}.`;
  for (const format of rows.filter((row) => row.written)) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = format.name;
    box.checked = format.name === 'xml';
    label.append(box, ` ${format.description}`);
    formats.append(label);
  }
  $('files').addEventListener('change', (event) => addFiles(event.target.files).catch(failed));
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    addFiles(event.dataTransfer.files).catch(failed);
  });
  $('convert').addEventListener('click', convert);
  $('download-all').addEventListener('click', downloadAll);
  document.body.dataset.ready = 'yes';
}

start().catch((error) => {
  $('status').textContent = `The converter could not start: ${error.message}`;
});
