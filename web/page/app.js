// The page: the programs a musician uses are chosen first; files chosen or
// dropped are read by the WebAssembly core in this browser and converted,
// as soon as anything changes, into a grid of downloads (one row an input,
// one column a program), named as drummap-export names them. Nothing is
// sent anywhere.
//
// Hostile files stay bounded: the core refuses inputs over 8 MiB (they are
// refused here before they are read) and reads every format in time linear
// in its size (bench/worst_case_bench.sh: under a second at the limit). It
// runs in a worker of its own (worker.js), so that the page answers while a
// file is read or converted, whatever the file.
'use strict';

const kMaxBytes = 8 * 1024 * 1024;
const kProgramsKey = 'drummap-export.programs';
const inputs = [];  // {id, name, stem, bytes, from, list, model, info, infoKey}
let nextInput = 0;
let core = null;
let tableFormats = [];  // the written formats' names, in the table's order
const extensions = new Map();  // format name -> extension
let grid = new Map();  // `${input id} ${format}` -> {fileName, bytes, url, losses} or {reason}
let selected = null;   // the input whose map is shown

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
    partMaps: (fromBytes, toBytes, options) => call('partMaps', fromBytes, toBytes, options),
    movePart: (partBytes, fromBytes, toBytes, options) => call('movePart', partBytes, fromBytes, toBytes, options),
  };
}

const $ = (id) => document.getElementById(id);

// Files dropped on `element` go to `take`; the element shows when they are
// over it.
function dropZone(element, take) {
  element.addEventListener('dragover', (event) => {
    event.preventDefault();
    element.classList.add('over');
  });
  element.addEventListener('dragleave', () => element.classList.remove('over'));
  element.addEventListener('drop', (event) => {
    event.preventDefault();
    element.classList.remove('over');
    take(event.dataTransfer.files);
  });
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// The options of writing, as the command line's.
function writeOptions() {
  return {
    noteNames: $('note-names').checked,
    keepOrder: $('keep-order').checked,
    strict: $('strict').checked,
    octave: $('octave').value,
  };
}

// The options of reading one input: --octave-of-note-60, --from, --list,
// --model.
function readOptions(input) {
  return { octave: $('octave').value, from: input.from, list: input.list, model: input.model };
}

// The programs chosen, by format name, as the check boxes say.
function chosenFormats() {
  return [...document.querySelectorAll('#programs input:checked')].map((box) => box.value);
}

function rememberPrograms() {
  try {
    localStorage.setItem(kProgramsKey, JSON.stringify(chosenFormats()));
  } catch (error) {
    // A browser that stores nothing still converts; the choice is only not
    // kept for the next visit.
  }
}

function rememberedPrograms() {
  try {
    const stored = JSON.parse(localStorage.getItem(kProgramsKey) || '[]');
    return Array.isArray(stored) ? stored : [];
  } catch (error) {
    return [];
  }
}

// A loss line in a few words for the grid's cell; the cell keeps the whole
// line for hover and for screen readers.
const kSettingWords = new Map([['output note', 'output notes'], ['channel', 'channels'], ['mute', 'mutes']]);
const kStaffSettings = new Set(['display note', 'head symbol', 'voice']);
const kShortLosses = [
  [/^the colours? of /, 'no colours'],
  [/^the order of the list /, 'no list order'],
  [/^the map's name is not carried over/, 'no map name'],
  [/^the map's name is cut to (\d+) bytes/, 'map name cut to $1 bytes'],
  [/^\d+ names? (?:is|are) cut to (\d+) bytes/, 'names cut to $1 bytes'],
  [/^characters that the format cannot hold /, 'characters replaced'],
  [/^control characters /, 'control characters replaced'],
  [/^the display notes? of /, 'no display notes'],
  [/written as the normal head/, 'heads changed'],
  [/heavy cross/, 'heavy crosses for MuseScore 4'],
  [/written as voice /, 'voices changed'],
  [/^the settings of .* without a name/, 'no settings of unnamed notes'],
  [/^the title .* is not read back/, 'title not read back'],
  [/^the title .* is written /, 'title numbered'],
];

function shortLoss(line) {
  const settings = /^([a-z ,]+) of \d+ notes? (?:is|are) not carried over$/.exec(line);
  if (settings && !settings[1].startsWith('the ')) {
    const kinds = settings[1].split(/, | and /);
    const words = kinds.filter((kind) => kSettingWords.has(kind)).map((kind) => kSettingWords.get(kind));
    if (kinds.some((kind) => kStaffSettings.has(kind))) words.push('staff settings');
    return words.length > 3 ? 'no settings' : `no ${words.join(', ')}`;
  }
  for (const [pattern, words] of kShortLosses) {
    const match = pattern.exec(line);
    if (match) return words.replace('$1', match[1]);
  }
  const head = line.split(':')[0];
  return head.length > 32 ? `${head.slice(0, 31)}…` : head;
}

// A status line for what the page is doing; the regular expression of the
// tests looks for "N files ready.".
function say(text) {
  $('status').textContent = text;
}

// A call that could not be answered (the worker stopped): said in the status.
function failed(error) {
  say(`The converter stopped: ${error.message}`);
}

// Conversions run one at a time; a change during one runs another after it.
let running = null;
let again = false;

function refresh() {
  if (running) {
    again = true;
    return running;
  }
  running = (async () => {
    do {
      again = false;
      await convertAll();
    } while (again);
  })().catch((error) => say(`The conversion stopped: ${error.message}`)).finally(() => {
    running = null;
  });
  return running;
}

// Reads each input whose reading options changed, then converts every input
// for every chosen program, one after the other: each MIDI name document
// takes the models of the ones before, and each file the names of the ones
// before (two files of one run never share a name, as on the command line;
// the core numbers a name that one of its extension has and titles the
// file by it).
async function convertAll() {
  $('grid').setAttribute('aria-busy', 'true');
  say(inputs.length ? 'Converting...' : '');
  for (const input of inputs) {
    if (!input.bytes) continue;
    const key = JSON.stringify(readOptions(input));
    if (input.infoKey === key) continue;
    try {
      input.info = await core.inspect(input.bytes, readOptions(input));
    } catch (error) {
      input.info = { ok: false, reason: `could not be read: ${error.message}` };
    }
    input.infoKey = key;
  }
  const chosen = chosenFormats();
  const formats = tableFormats.filter((format) => chosen.includes(format));
  const made = new Map();
  const taken = new Map();  // extension -> file names
  const models = [];
  for (const input of inputs) {
    if (!input.info.ok) continue;
    for (const format of formats) {
      const extension = extensions.get(format);
      if (!taken.has(extension)) taken.set(extension, []);
      const result = await core.convert(input.bytes,
                                        { ...readOptions(input), ...writeOptions(), modelTaken: models,
                                          fileTaken: taken.get(extension) },
                                        format, input.stem);
      if (result.model !== undefined) models.push(result.model);
      if (result.ok) {
        taken.get(extension).push(result.fileName);
        result.url = URL.createObjectURL(new Blob([result.bytes]));
      }
      made.set(`${input.id} ${format}`, result);
    }
  }
  for (const result of grid.values()) if (result.url) URL.revokeObjectURL(result.url);
  grid = made;
  showGrid();
  const shown = inputs.find((input) => input.id === selected && input.info.ok);
  if (shown) await showDetails(shown, false);
  $('grid').removeAttribute('aria-busy');
  const files = [...grid.values()].filter((result) => result.ok).length;
  if (!inputs.length) say('');
  else if (!formats.length) say('Choose where you will use the files (step 1).');
  else say(`${files} ${files === 1 ? 'file' : 'files'} ready.`);
  $('download-all').disabled = files === 0;
  $('clear').disabled = inputs.length === 0;
  // The drum maps are maps that a drum part may move between (parts.js).
  document.dispatchEvent(new Event('drummap-maps'));
  // For the tests: how many conversions have been shown.
  document.body.dataset.conversions = String(Number(document.body.dataset.conversions || 0) + 1);
}

let describedBy = 0;

// Text that a screen reader reads and the eye does not see, for the node it
// describes.
function describe(node, text) {
  const hidden = element('span', 'visually-hidden', text);
  hidden.id = `described-${describedBy++}`;
  node.setAttribute('aria-describedby', hidden.id);
  return hidden;
}

// A few words in the cell, the whole sentences on hover.
function shortWords(className, short, full) {
  const span = element('span', className, short);
  span.title = full;
  span.setAttribute('aria-hidden', 'true');
  return span;
}

// A file's name in parts, so that a name cut to its column keeps its end
// in sight: the input's name, cut first, with "..."; what the format adds
// (" (MuseScore)", " (2)"), cut next; and the extension, never cut.
function fileNameParts(name, stem) {
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 ? dot : name.length;
  const own = stem && name.startsWith(stem) && stem.length <= extension ? stem.length : extension;
  return [element('span', 'stem', name.slice(0, own)), element('span', 'suffix', name.slice(own, extension)),
          element('span', 'extension', name.slice(extension))];
}

function inputHeader(input) {
  const cell = element('th');
  cell.scope = 'row';
  const top = element('div', 'input-top');
  const name = element('button', 'input-name');
  name.append(...fileNameParts(input.name));
  name.type = 'button';
  name.title = input.name;
  name.disabled = !input.info.ok;
  name.setAttribute('aria-pressed', String(selected === input.id));
  name.dataset.focus = `${input.id} name`;
  name.addEventListener('click', () => showDetails(input).catch(failed));
  const remove = element('button', 'remove', '×');
  remove.type = 'button';
  remove.title = `Remove ${input.name}`;
  remove.setAttribute('aria-label', `Remove ${input.name}`);
  remove.dataset.focus = `${input.id} remove`;
  remove.addEventListener('click', () => removeInput(input));
  top.append(name, remove);
  cell.append(top);
  if (!input.info.ok) return cell;
  const info = input.info;
  const named = `${info.named} named ${info.named === 1 ? 'note' : 'notes'}`;
  const about = `${info.description}, "${info.title || input.stem}", ${named}`;
  const meta = element('div', 'meta');
  const warnings = [...info.warnings, ...(info.noNames ? [info.noNames] : [])];
  if (warnings.length) {
    const count = `${warnings.length} ${warnings.length === 1 ? 'warning' : 'warnings'}`;
    meta.append(shortWords('warning', count, warnings.join('\n')),
                element('span', 'visually-hidden', `Warnings: ${warnings.join('; ')}.`), ' ');
  }
  meta.append(Object.assign(element('span', '', about), { title: about }));
  cell.append(meta);
  // A document of several models or note-name lists reads the one chosen,
  // as --model and --list read it; another model reads its own list.
  if (info.models.length > 1)
    cell.append(chooser(input, 'model', 'Model', info.models, input.model || info.models[0], () => {
      input.list = '';
    }));
  if (info.lists.length > 1) cell.append(chooser(input, 'list', 'Note-name list', info.lists, info.list));
  return cell;
}

let chooserIds = 0;

// A drop-down list of an input's models or lists, labelled for whom it is.
function chooser(input, key, words, names, chosen, changed) {
  const line = element('div', 'chooser');
  const select = element('select');
  select.id = `chooser-${chooserIds++}`;
  select.dataset.choose = key;
  select.dataset.focus = `${input.id} ${key}`;
  const label = element('label', '', words);
  label.append(element('span', 'visually-hidden', ` of ${input.name}`), ':');
  label.htmlFor = select.id;
  for (const name of names) select.append(Object.assign(element('option', '', name), { value: name, selected: name === chosen }));
  select.addEventListener('change', () => {
    if (changed) changed();
    input[key] = select.value;
    refresh();
  });
  line.append(label, select);
  return line;
}

function resultCell(input, format) {
  const cell = element('td');
  const result = grid.get(`${input.id} ${format}`);
  if (!result) return cell;
  if (!result.ok) {
    cell.classList.add('refused');
    cell.append(shortWords('short', 'refused', result.reason),
                element('span', 'visually-hidden', `Refused: ${result.reason}`));
    return cell;
  }
  const link = element('a', 'download');
  link.append(...fileNameParts(result.fileName, input.stem));
  link.href = result.url;
  link.download = result.fileName;
  link.title = result.fileName;
  link.dataset.focus = `${input.id} ${format}`;
  cell.append(link);
  if (result.losses.length) {
    const full = result.losses.join('; ');
    const words = [...new Set(result.losses.map(shortLoss))].join('; ');
    cell.append(shortWords('short loss', words, `Not carried over: ${full}`),
                describe(link, `Not carried over: ${full}`));
  }
  return cell;
}

// Shows the grid anew; the control that had the focus keeps it.
function showGrid() {
  const focused = focusNext || (document.activeElement && document.activeElement.dataset
    ? document.activeElement.dataset.focus : undefined);
  focusNext = undefined;
  fillGrid();
  if (focused === 'files') $('files').focus();
  if (focused === undefined) return;
  const again = [...document.querySelectorAll('#grid [data-focus]')].find((node) => node.dataset.focus === focused);
  if (again) again.focus();
}

function fillGrid() {
  const table = $('grid');
  table.textContent = '';
  table.hidden = inputs.length === 0;
  if (!inputs.length) return;
  const chosen = chosenFormats();
  const columns = kPrograms.filter((program) => chosen.includes(program.format));
  table.style.setProperty('--columns', String(Math.max(columns.length, 1)));
  table.createCaption().textContent = 'Your files for each program; a cell downloads one file';
  table.caption.className = 'visually-hidden';
  const head = table.createTHead().insertRow();
  head.append(Object.assign(element('th', '', 'Your file'), { scope: 'col' }));
  for (const program of columns) {
    const cell = element('th');
    cell.scope = 'col';
    cell.append(element('span', 'program', program.program));
    cell.title = `${program.program}: ${program.file}, .${extensions.get(program.format)}`;
    head.append(cell);
  }
  const body = table.createTBody();
  for (const input of inputs) {
    const row = body.insertRow();
    row.dataset.input = String(input.id);
    if (selected === input.id) row.classList.add('selected');
    row.append(inputHeader(input));
    if (!input.info.ok) {
      row.classList.add('refused');
      const reason = element('td', 'reason', `Refused: ${input.info.reason}`);
      reason.colSpan = Math.max(columns.length, 1);
      row.append(reason);
      continue;
    }
    for (const program of columns) row.append(resultCell(input, program.format));
  }
}

const kPitchNames = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];

// A note's name as the core names it: note 60 is C3, C4 or C5.
function keyName(note, octave) {
  return kPitchNames[note % 12] + String(Math.floor(note / 12) - (5 - Number(octave)));
}

// A named note's settings in words: "36 C1 Kick; piece: kick; Channel: 10".
function noteText(headings, row, piece) {
  const settings = headings.slice(3).map((heading, index) => [heading, row[index + 3]])
    .filter(([heading, value]) => heading !== 'Piece' && value !== '').map(([heading, value]) => `${heading}: ${value}`);
  return [`${row[0]} ${row[1]} ${row[2]}`, `piece: ${row[row.length - 1]}`, ...settings].join('; ');
}

// The map's 128 notes, a row for each octave and a column for each of its
// twelve notes, as on a keyboard; each named note labelled and coloured by
// its piece as --colour-by-piece colours it, its settings on hover and
// focus; and the colours' legend.
function showKeys(info, octave) {
  const named = new Map(info.rows.map((row, index) => [Number(row[0]), { row, piece: info.pieces[index] }]));
  const legend = $('legend');
  legend.textContent = '';
  const words = new Map();
  for (const piece of info.pieces) if (piece.colour && !words.has(piece.word)) words.set(piece.word, piece.colour);
  for (const [word, colour] of words) {
    const item = element('li', '', word);
    item.style.setProperty('--piece', colour);
    legend.append(item);
  }
  const table = $('keys');
  table.textContent = '';
  const head = table.createTHead().insertRow();
  head.append(element('td'));
  for (const pitch of kPitchNames) head.append(Object.assign(element('th', pitch.length > 1 ? 'black' : '', pitch), { scope: 'col' }));
  const body = table.createTBody();
  for (let first = 0; first < 128; first += 12) {
    const row = body.insertRow();
    row.append(Object.assign(element('th', '', keyName(first, octave)), { scope: 'row' }));
    for (let note = first; note < first + 12; note++) {
      const cell = row.insertCell();
      cell.className = kPitchNames[note % 12].length > 1 ? 'black' : '';
      if (note > 127) continue;
      const known = named.get(note);
      if (!known) {
        cell.append(element('span', 'number', String(note)));
        continue;
      }
      const text = noteText(info.headings, known.row, known.piece);
      const key = element('button', 'key');
      key.type = 'button';
      key.title = text;
      key.dataset.note = String(note);
      key.dataset.colour = known.piece.colour;
      if (known.piece.colour) key.style.setProperty('--piece', known.piece.colour);
      key.append(element('span', 'number', String(note)), ' ', element('span', 'name', known.row[2]),
                 element('span', 'visually-hidden', ` (${known.row[1]}), ${known.row[known.row.length - 1]}`));
      const show = () => {
        $('key-info').textContent = text;
      };
      key.addEventListener('focus', show);
      key.addEventListener('mouseenter', show);
      key.addEventListener('click', show);
      cell.classList.add('named');
      cell.append(key);
    }
  }
  $('key-info').textContent = '';
  // Scrolled by keyboard through its notes, or, with none named, itself.
  if (named.size) $('keys-wrap').removeAttribute('tabindex');
  else $('keys-wrap').tabIndex = 0;
}

// Shows the input's map below the grid, and moves there when it is asked
// for (rather than shown again after a change).
async function showDetails(input, moveThere = true) {
  selected = input.id;
  for (const row of document.querySelectorAll('#grid tbody tr')) {
    const shown = row.dataset.input === String(input.id);
    row.classList.toggle('selected', shown);
    row.querySelector('.input-name').setAttribute('aria-pressed', String(shown));
  }
  const info = await core.inspect(input.bytes, readOptions(input));
  $('details').hidden = false;
  $('details-heading').textContent = `The map of ${input.name}`;
  const summary = [`format: ${info.format} (${info.description})`, `title: ${info.title || '(none)'}`];
  if (info.models.length) summary.push(`models: ${info.models.join(', ')}`);
  if (info.lists.length) summary.push(`note-name lists: ${info.lists.join(', ')} (read: ${info.list})`);
  summary.push(`${info.named} named ${info.named === 1 ? 'note' : 'notes'}`);
  $('details-summary').textContent = summary.join('\n');
  showKeys(info, readOptions(input).octave);
  const table = $('details-table');
  table.textContent = '';
  const head = table.createTHead().insertRow();
  for (const heading of info.headings) {
    const cell = element('th', '', heading);
    cell.scope = 'col';
    head.append(cell);
  }
  const body = table.createTBody();
  for (const row of info.rows) {
    const tr = body.insertRow();
    for (const value of row) tr.insertCell().textContent = value;
  }
  if (moveThere) $('details-heading').focus();
}

// The control to focus once the grid is shown again, when the one that had
// the focus goes with it.
let focusNext;

function removeInput(input) {
  const index = inputs.indexOf(input);
  inputs.splice(index, 1);
  const next = inputs[Math.min(index, inputs.length - 1)];
  focusNext = next ? `${next.id} remove` : 'files';
  if (selected === input.id) {
    selected = null;
    $('details').hidden = true;
  }
  refresh();
}

// Adds inputs: {name, bytes} each, or a refusal for one over the limit; then
// converts.
function addInput(name, bytes, from) {
  const stem = name.replace(/\.[^.]*$/, '') || name;
  const input = { id: nextInput++, name, stem, bytes, from, list: '', model: '' };
  input.info = bytes ? { ok: false, reason: 'not read yet' }
    : { ok: false, reason: 'larger than 8 MiB, more than any drum map' };
  inputs.push(input);
}

async function addFiles(files) {
  for (const file of [...files]) {
    if (file.size > kMaxBytes) {
      addInput(file.name, null);
      continue;
    }
    say(`Reading ${file.name}...`);
    addInput(file.name, new Uint8Array(await file.arrayBuffer()));
  }
  await refresh();
}

// A table pasted from a spreadsheet, read as the CSV and TSV table reader
// reads a file of it (--from csv), named as a file of that name would be.
async function addPastedTable() {
  const text = $('paste-text').value;
  if (!text.trim()) {
    say('Paste a table first: a column of notes and a column of names.');
    return;
  }
  const name = $('paste-name').value.trim() || 'Pasted table';
  addInput(`${name}.csv`, new TextEncoder().encode(text), 'csv');
  $('paste-text').value = '';
  await refresh();
}

function downloadAll() {
  const files = {};
  for (const result of grid.values()) if (result.ok) files[result.fileName] = result.bytes;
  const zip = fflate.zipSync(files, { level: 6 });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
  link.download = 'drum maps.zip';
  document.body.append(link);
  link.click();
  link.remove();
}

function showPrograms(rows) {
  const written = new Map(rows.filter((row) => row.written).map((row) => [row.name, row]));
  const remembered = rememberedPrograms();
  const fieldset = $('programs');
  for (const program of kPrograms) {
    if (!written.has(program.format)) continue;
    const label = element('label', 'program-choice');
    const box = element('input');
    box.type = 'checkbox';
    box.value = program.format;
    box.checked = remembered.includes(program.format);
    box.addEventListener('change', () => {
      rememberPrograms();
      refresh();
    });
    const text = element('span', 'program', program.program);
    const gives = element('span', 'gives', `${program.file}, .${written.get(program.format).extension}`);
    label.append(box, text, gives);
    fieldset.append(label);
  }
}

async function start() {
  const worker = startCore();
  const rows = await worker.formats();
  core = worker;
  for (const row of rows) extensions.set(row.name, row.extension);
  tableFormats = rows.filter((row) => row.written).map((row) => row.name);
  $('read-formats').textContent = `Read: ${rows.map((row) => row.description).join('; ')}.`;
  showPrograms(rows);
  $('files').addEventListener('change', (event) => {
    addFiles(event.target.files).catch(failed);
  });
  dropZone($('drop'), (files) => addFiles(files).catch(failed));
  for (const id of ['note-names', 'keep-order', 'strict', 'octave']) $(id).addEventListener('change', refresh);
  $('download-all').addEventListener('click', downloadAll);
  $('paste-add').addEventListener('click', () => {
    addPastedTable().catch(failed);
  });
  $('clear').addEventListener('click', () => {
    inputs.length = 0;
    selected = null;
    $('details').hidden = true;
    $('files').value = '';
    refresh();
  });
  document.dispatchEvent(new Event('drummap-core'));
  document.body.dataset.ready = 'yes';
}

// Offline after one visit: the service worker keeps the page's own files.
// Registered once the page has loaded them, so that it revalidates what the
// browser holds rather than downloading every file a second time.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    // The page works as before; only a reload without a network fails.
    console.warn(`The page cannot be kept offline: ${error.message}`);
  });
}

start().catch((error) => {
  say(`The converter could not start: ${error.message}`);
}).finally(keepOffline);
