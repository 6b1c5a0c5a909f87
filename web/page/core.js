// The WebAssembly core's calls in JavaScript: a file's bytes in, what it
// holds or a converted file out. Used by the page and by the Node.js tests.
// Every call reads its input afresh; the module keeps nothing between calls.
(function (root) {
  'use strict';

  function DrumMapApi(module) {
    const encoder = new TextEncoder();

    function bytesIn(bytes) {
      const pointer = module._dm_alloc(bytes.length);
      module.HEAPU8.set(bytes, pointer);
      return pointer;
    }
    function stringIn(text) {
      return bytesIn(encoder.encode(text + '\0'));
    }
    function jsonOut(pointer) {
      const text = module.UTF8ToString(pointer);
      module._dm_free(pointer);
      return JSON.parse(text);
    }
    // The file a call made: its pointer and size at `out`, taken into
    // `result.bytes` and freed.
    function withBytesOut(result, out) {
      const pointer = module.getValue(out, 'i32') >>> 0;
      const size = module.getValue(out + 4, 'i32');
      if (pointer !== 0) {
        result.bytes = module.HEAPU8.slice(pointer, pointer + size);
        module._dm_free(pointer);
      }
      return result;
    }
    // "key=value" lines; a list gives a line for each of its values.
    function optionsText(options) {
      return Object.entries(options || {})
        .flatMap(([key, value]) => (Array.isArray(value) ? value : [value]).map((one) => [key, one]))
        .filter(([, value]) => value !== undefined && value !== null && value !== '')
        .map(([key, value]) => key + '=' + (value === true ? '1' : value === false ? '0' : String(value)))
        .join('\n');
    }

    return {
      // [{name, description, extension, written}], in the table's order.
      formats() {
        return jsonOut(module._dm_formats());
      },
      // What a file holds, or {ok: false, reason}.
      inspect(bytes, options) {
        const input = bytesIn(bytes);
        const opts = stringIn(optionsText(options));
        try {
          return jsonOut(module._dm_inspect(input, bytes.length, opts));
        } finally {
          module._dm_free(input);
          module._dm_free(opts);
        }
      },
      // One converted file: {ok, fileName, model, losses, warnings, bytes},
      // or {ok: false, reason}; `model` only for a MIDI name document, which
      // takes none of `options.modelTaken`; `fileName` is none of
      // `options.fileTaken` (a second "k.drm" is "k (2).drm", titled so).
      // `stem` is the input's name without its extension.
      convert(bytes, options, format, stem) {
        const input = bytesIn(bytes);
        const opts = stringIn(optionsText(options));
        const formatName = stringIn(format);
        const stemText = stringIn(stem);
        const out = module._dm_alloc(8);
        try {
          return withBytesOut(jsonOut(module._dm_convert(input, bytes.length, opts, formatName, stemText, out,
                                                         out + 4)),
                              out);
        } finally {
          for (const pointer of [input, opts, formatName, stemText, out]) module._dm_free(pointer);
        }
      },
      // The remap from a part's map to a kit's: {ok, fromName, toName,
      // counts, headings, rows} or {ok: false, reason}. Each map is
      // General MIDI's (options.fromMap, options.toMap: "gm" or "gm2") or
      // the bytes given, a file named options.fromStem or options.toStem.
      partMaps(fromBytes, toBytes, options) {
        const from = bytesIn(fromBytes || new Uint8Array(0));
        const to = bytesIn(toBytes || new Uint8Array(0));
        const opts = stringIn(optionsText(options));
        try {
          return jsonOut(module._dm_part_maps(from, (fromBytes || []).length, to, (toBytes || []).length, opts));
        } finally {
          for (const pointer of [from, to, opts]) module._dm_free(pointer);
        }
      },
      // A drum part moved to a kit's map: {ok, fileName, report, headings,
      // rows, bytes} or {ok: false, reason}; the maps as for partMaps, and
      // options.partStem, options.channel ("1"-"16", "all"), options.octave
      // and options.fileTaken as for convert.
      movePart(partBytes, fromBytes, toBytes, options) {
        const part = bytesIn(partBytes);
        const from = bytesIn(fromBytes || new Uint8Array(0));
        const to = bytesIn(toBytes || new Uint8Array(0));
        const opts = stringIn(optionsText(options));
        const out = module._dm_alloc(8);
        try {
          return withBytesOut(jsonOut(module._dm_move_part(part, partBytes.length, from, (fromBytes || []).length,
                                                           to, (toBytes || []).length, opts, out, out + 4)),
                              out);
        } finally {
          for (const pointer of [part, from, to, opts, out]) module._dm_free(pointer);
        }
      },
    };
  }

  if (typeof module === 'object' && module.exports) module.exports = DrumMapApi;
  else root.DrumMapApi = DrumMapApi;
})(typeof self !== 'undefined' ? self : this);
