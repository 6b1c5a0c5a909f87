// The page's second part: drum parts (MIDI files) written for one kit,
// moved to another kit's map as drummap-export --remap-from --remap-to
// moves them, in the same worker (app.js: core). The maps to choose from are
// General MIDI's, the drum maps of step 2 and maps added here; whenever a
// choice, a map or a part changes, every part is moved again, one after
// the other, so that two moved parts of one name are named as one run of
// the command line names them.
'use strict';

const parts = [];     // {id, name, stem, bytes}
const partMaps = [];  // maps added here: {id, name, stem, bytes}
let nextPart = 0;
let movedParts = [];  // {fileName, bytes, url}

// A map to choose: General MIDI's by its name, else a file's bytes and name.
function partMapChoices() {
  const choices = [{ value: 'gm', label: 'General MIDI' }, { value: 'gm2', label: 'General MIDI 2' }];
  for (const input of inputs)
    if (input.info.ok) choices.push({ value: `input ${input.id}`, label: input.name, file: input });
  for (const map of partMaps) choices.push({ value: `map ${map.id}`, label: map.name, file: map });
  return choices;
}

// The options and bytes of the map chosen in `select`, for `key` ("from"
// or "to"); null when none is chosen.
function chosenPartMap(select, key) {
  const choice = partMapChoices().find((one) => one.value === select.value);
  if (!choice) return null;
  if (!choice.file) return { options: { [`${key}Map`]: choice.value }, bytes: null, label: choice.label };
  return { options: { [`${key}Stem`]: choice.file.stem }, bytes: choice.file.bytes, label: choice.label };
}

// Fills both lists of maps anew, keeping what was chosen where it is still
// there.
function showPartMapChoices() {
  for (const [id, placeholder] of [['part-from', null], ['part-to', 'Choose the kit\'s map']]) {
    const select = $(id);
    const was = select.value;
    select.textContent = '';
    if (placeholder) select.append(Object.assign(element('option', '', placeholder), { value: '' }));
    for (const choice of partMapChoices()) select.append(Object.assign(element('option', '', choice.label), { value: choice.value }));
    if ([...select.options].some((option) => option.value === was)) select.value = was;
  }
}

let movingParts = null;
let moveAgain = false;

function refreshParts() {
  if (movingParts) {
    moveAgain = true;
    return movingParts;
  }
  movingParts = (async () => {
    do {
      moveAgain = false;
      await moveAllParts();
    } while (moveAgain);
  })().catch((error) => {
    $('parts-status').textContent = `Moving the parts stopped: ${error.message}`;
  }).finally(() => {
    movingParts = null;
  });
  return movingParts;
}

function showTable(table, headings, rows) {
  table.textContent = '';
  const head = table.createTHead().insertRow();
  for (const heading of headings) head.append(Object.assign(element('th', '', heading), { scope: 'col' }));
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const value of row) tr.insertCell().textContent = value;
  }
}

async function moveAllParts() {
  const status = $('parts-status');
  const from = chosenPartMap($('part-from'), 'from');
  const to = chosenPartMap($('part-to'), 'to');
  const octave = $('octave').value;
  const moved = [];
  const rows = [];
  $('remap-details').hidden = true;
  if (!to) {
    status.textContent = parts.length ? 'Choose the kit\'s map to move the parts to.' : '';
  } else {
    status.textContent = 'Moving...';
    const maps = await core.partMaps(from.bytes, to.bytes, { ...from.options, ...to.options, octave });
    if (!maps.ok) {
      status.textContent = `Refused: ${maps.reason}`;
    } else {
      $('remap-counts').textContent = maps.counts;
      showTable($('remap-table'), maps.headings, maps.rows);
      $('remap-details').hidden = false;
      const taken = [];
      for (const part of parts) {
        const result = await core.movePart(part.bytes, from.bytes, to.bytes,
                                           { ...from.options, ...to.options, octave, partStem: part.stem,
                                             channel: $('part-channel').value, fileTaken: taken });
        if (result.ok) {
          taken.push(result.fileName);
          result.url = URL.createObjectURL(new Blob([result.bytes], { type: 'audio/midi' }));
          moved.push(result);
        }
        rows.push([part, result]);
      }
      status.textContent = parts.length ? `${moved.length} ${moved.length === 1 ? 'part' : 'parts'} moved.` : '';
    }
  }
  for (const result of movedParts) URL.revokeObjectURL(result.url);
  movedParts = moved;
  showParts(rows);
  $('parts-download-all').disabled = moved.length === 0;
  $('parts-clear').disabled = parts.length === 0;
  document.body.dataset.partMoves = String(Number(document.body.dataset.partMoves || 0) + 1);
}

// One row a part: its name, the moved file to download, what was done, and
// the notes it plays with where each goes.
function showParts(rows) {
  const table = $('parts');
  table.textContent = '';
  table.hidden = parts.length === 0;
  if (!parts.length) return;
  const head = table.createTHead().insertRow();
  for (const heading of ['Your part', 'Moved', 'What was done']) head.append(Object.assign(element('th', '', heading), { scope: 'col' }));
  const body = table.createTBody();
  for (const part of parts) {
    const row = body.insertRow();
    const name = element('th', '', part.name);
    name.scope = 'row';
    const remove = element('button', 'remove', '×');
    remove.type = 'button';
    remove.title = `Remove ${part.name}`;
    remove.setAttribute('aria-label', `Remove ${part.name}`);
    remove.addEventListener('click', () => {
      parts.splice(parts.indexOf(part), 1);
      refreshParts();
    });
    name.append(' ', remove);
    row.append(name);
    const found = rows.find(([one]) => one === part);
    const result = found && found[1];
    if (!result) {
      row.insertCell();
      row.insertCell();
      continue;
    }
    if (!result.ok) {
      row.classList.add('refused');
      const reason = element('td', 'reason', `Refused: ${result.reason}`);
      reason.colSpan = 2;
      row.append(reason);
      continue;
    }
    const link = element('a', 'download');
    link.append(...fileNameParts(result.fileName, part.stem));
    link.href = result.url;
    link.download = result.fileName;
    link.title = result.fileName;
    row.insertCell().append(link);
    const done = row.insertCell();
    const lines = element('ul', 'report');
    for (const line of result.report) lines.append(element('li', '', line));
    const notes = element('details', 'part-notes');
    notes.append(element('summary', '', `The ${result.rows.length} ${result.rows.length === 1 ? 'note' : 'notes'} it plays`));
    const wrap = element('div', 'table-wrap');
    const table = element('table');
    showTable(table, result.headings, result.rows);
    wrap.append(table);
    notes.append(wrap);
    done.append(lines, notes);
  }
}

async function addPartFiles(files, list) {
  for (const file of [...files]) {
    const stem = file.name.replace(/\.[^.]*$/, '') || file.name;
    // Larger files are refused by the core with its reason; none is read
    // here beyond the limit.
    const bytes = file.size > kMaxBytes ? new Uint8Array(kMaxBytes + 1) : new Uint8Array(await file.arrayBuffer());
    list.push({ id: nextPart++, name: file.name, stem, bytes });
  }
}

function downloadAllParts() {
  const files = {};
  for (const result of movedParts) files[result.fileName] = result.bytes;
  const zip = fflate.zipSync(files, { level: 6 });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
  link.download = 'drum parts.zip';
  document.body.append(link);
  link.click();
  link.remove();
}

document.addEventListener('drummap-core', () => {
  const channel = $('part-channel');
  for (let number = 1; number <= 16; number++)
    channel.append(Object.assign(element('option', '', `${number}${number === 10 ? ' (drums)' : ''}`), { value: String(number) }));
  channel.append(Object.assign(element('option', '', 'every channel'), { value: 'all' }));
  channel.value = '10';
  showPartMapChoices();
  for (const id of ['part-from', 'part-to', 'part-channel', 'octave']) $(id).addEventListener('change', refreshParts);
  $('part-files').addEventListener('change', (event) => {
    addPartFiles(event.target.files, parts).then(refreshParts).catch(failed);
  });
  $('part-map-files').addEventListener('change', (event) => {
    addPartFiles(event.target.files, partMaps).then(() => {
      showPartMapChoices();
      return refreshParts();
    }).catch(failed);
  });
  dropZone($('part-drop'), (files) => addPartFiles(files, parts).then(refreshParts).catch(failed));
  $('parts-download-all').addEventListener('click', downloadAllParts);
  $('parts-clear').addEventListener('click', () => {
    parts.length = 0;
    $('part-files').value = '';
    refreshParts();
  });
});

// The drum maps of step 2 changed: the lists follow, and a part moved by
// one of them is moved again.
document.addEventListener('drummap-maps', () => {
  const before = [$('part-from').value, $('part-to').value];
  showPartMapChoices();
  const after = [$('part-from').value, $('part-to').value];
  if (parts.length && (before[0] !== after[0] || before[1] !== after[1] || after.some((value) => value.startsWith('input '))))
    refreshParts();
});
