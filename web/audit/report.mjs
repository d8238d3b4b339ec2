// Prints the accessibility score of Lighthouse's JSON reports and each audit
// that did not pass, with the elements it names; exits 1 when a score is
// below 100.
// Usage: node web/audit/report.mjs report.json...
import { readFileSync } from 'node:fs';

let below = false;
for (const file of process.argv.slice(2)) {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  const score = Math.round(report.categories.accessibility.score * 100);
  console.log(`${report.configSettings.formFactor}: accessibility ${score}`);
  below ||= score < 100;
  for (const { id } of report.categories.accessibility.auditRefs) {
    const audit = report.audits[id];
    if (audit.score === null || audit.score === 1) continue;
    console.log(`  ${id}: ${audit.title}`);
    for (const item of audit.details?.items ?? []) {
      if (item.node) console.log(`    ${item.node.selector}: ${item.node.explanation ?? ''}`.trimEnd());
    }
  }
}
process.exit(below ? 1 : 0);
