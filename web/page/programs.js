// The programs a musician picks on the page, each with the format that it
// reads (the core's format name) and what that file is, named as the user
// guide names them ("The formats, and which sequencer reads which"). One
// program for each written format; the browser test checks both against
// drummap-export's formats and the guide.
'use strict';

const kPrograms = [
  { format: 'xml', program: 'Korvat VQ or VL', file: 'XML drum map' },
  { format: 'binary', program: 'Korvat 5.x', file: 'binary drum map' },
  { format: 'midnam', program: 'Ardour and other MIDI name readers', file: 'MIDI name document' },
  { format: 'reaper', program: 'REAPER', file: 'note names' },
  { format: 'pitchlist', program: 'Studio One', file: 'pitch list' },
  { format: 'ins', program: 'Cakewalk', file: 'instrument definitions' },
  { format: 'sfz', program: 'SFZ players', file: 'key labels' },
  { format: 'musescore', program: 'MuseScore', file: 'drumset' },
  { format: 'csv', program: 'A spreadsheet', file: 'CSV table' },
];
