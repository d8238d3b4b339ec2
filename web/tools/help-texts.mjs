// Writes the page's copy of the usage note and the version history as a
// JavaScript module, read from the window's own source (ui/help_texts.cpp) so
// that both show the same texts: each function's table of {ideographic spaces,
// ASCII spaces, u"text"} lines, joined with CR LF after every line.
// Usage: node help-texts.mjs ui/help_texts.cpp out/help-texts.js
import { readFileSync, writeFileSync } from 'node:fs';

const [source, output] = process.argv.slice(2);
const cpp = readFileSync(source, 'utf8');

// The text of a C++ u"..." literal; only \" and \\ may appear escaped.
function literal(body) {
  return body.replace(/\\(.)/g, (escape, c) => {
    if (c !== '"' && c !== '\\') throw new Error(`help-texts: unexpected escape ${escape}`);
    return c;
  });
}

function lines(functionName) {
  const start = cpp.indexOf(`QString ${functionName}() {`);
  if (start < 0) throw new Error(`help-texts: ${functionName} not found in ${source}`);
  const body = cpp.slice(start, cpp.indexOf('\n}\n', start));
  const row = /\{\s*(\d+)\s*,\s*(\d+)\s*,\s*u"((?:[^"\\]|\\.)*)"\s*\}/g;
  const text = [...body.matchAll(row)]
    .map(([, ideographic, ascii, line]) =>
      '\u3000'.repeat(Number(ideographic)) + ' '.repeat(Number(ascii)) + literal(line) + '\r\n')
    .join('');
  if (!text) throw new Error(`help-texts: no lines in ${functionName}`);
  return text;
}

writeFileSync(output, `// Generated from ${source} by web/tools/help-texts.mjs.
export const usageNote = ${JSON.stringify(lines('UsageNote'))};
export const versionHistory = ${JSON.stringify(lines('VersionHistory'))};
`);
