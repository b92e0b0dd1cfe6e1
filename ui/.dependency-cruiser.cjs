// The shape of the interface: each folder imports only from the folders below it, and no module
// reaches itself again through its imports. `npm run check:layers` fails on any breach.
//
// Lowest first; folders on one line are side by side and do not import each other.
const LAYERS = [
  ["model", "import"], // pure rules and the spreadsheet reader: no React, nothing of ours above
  ["foundation"], // bridge, data client, store, fields, dialog frame, shared types of the screens
  ["recording"], // the recording dialog, its forms and the meeting table
  ["pages"], // the review pages and their building blocks
  ["settings"], // the settings page, built from the page blocks
  ["shell"], // navigation, header, palette and panels around the pages
  ["app"], // start-up, access screen, the shell frame and the page body
  ["e2e"], // the browser specs
];

const folderPath = (folders) => `^(${folders.join("|")})/`;

const upward = LAYERS.slice(0, -1).map((level, index) => ({
  name: `${level.join("-")}-imports-upward`,
  comment: `${level.join(" and ")} may import only from the layers below them`,
  severity: "error",
  from: { path: folderPath(level) },
  to: { path: folderPath(LAYERS.slice(index + 1).flat()) },
}));

const sideways = LAYERS.filter((level) => level.length > 1).flatMap((level) =>
  level.map((folder) => ({
    name: `${folder}-imports-its-neighbour`,
    comment: `${folder} does not import the folders beside it`,
    severity: "error",
    from: { path: folderPath([folder]) },
    to: { path: folderPath(level.filter((other) => other !== folder)) },
  })),
);

module.exports = {
  forbidden: [
    ...upward,
    ...sideways,
    {
      name: "folder-outside-the-layers",
      comment: "a new folder takes its place in LAYERS before anything imports it",
      severity: "error",
      from: {},
      to: { path: "^[^/]+/", pathNot: folderPath([...LAYERS.flat(), "node_modules"]), dependencyTypesNot: ["core"] },
    },
    {
      name: "react-in-pure-code",
      comment: "the rules, the spreadsheet reader and the workspace store run without React",
      severity: "error",
      from: { path: "^(model|import)/|^foundation/workspaceStore\\.ts$" },
      to: { path: "^node_modules/(react|react-dom|lucide-react)/" },
    },
    {
      name: "no-circular",
      comment: "a module must not reach itself through its own imports",
      severity: "error",
      from: {},
      to: { circular: true },
    },
  ],
  options: {
    doNotFollow: { path: "node_modules" },
    // TypeScript 7 has no compiler interface for the checker, so Babel reads the sources.
    babelConfig: { fileName: ".dependency-cruiser.babel.cjs" },
    enhancedResolveOptions: { extensions: [".ts", ".tsx", ".js", ".json"] },
  },
};
