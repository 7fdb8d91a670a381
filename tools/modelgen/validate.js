// Runs the Khronos glTF validator over every .gltf file in a folder and prints each
// error and warning with its file; exits 1 when any file has an error.
"use strict";
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

async function main() {
  const dir = process.argv[2] || path.join(__dirname, "..", "..", "content", "models");
  const files = fs.readdirSync(dir).filter((f) => f.endsWith(".gltf")).sort();
  let errors = 0;
  for (const f of files) {
    const data = new Uint8Array(fs.readFileSync(path.join(dir, f)));
    const report = await validator.validateBytes(data, { uri: f, maxIssues: 100 });
    for (const m of report.issues.messages) {
      if (m.severity > 1) continue;  // 0 error, 1 warning; infos and hints are not shown
      console.log(`${f}: ${m.severity === 0 ? "error" : "warning"} ${m.code} at ${m.pointer || "?"}: ${m.message}`);
    }
    errors += report.issues.numErrors;
  }
  console.log(`${files.length} files validated, ${errors} errors`);
  process.exit(errors > 0 || files.length === 0 ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
