// How the import checker reads TypeScript: Babel strips the types but keeps every import, the
// type-only ones included, since a type import ties two layers together as much as a value import.
function keepTypeImports() {
  const asValue = (node) => {
    if (node.importKind === "type") node.importKind = "value";
    if (node.exportKind === "type") node.exportKind = "value";
  };
  return {
    visitor: {
      Program(path) {
        for (const statement of path.node.body) {
          const reexport = statement.type === "ExportNamedDeclaration" && statement.source;
          if (statement.type !== "ImportDeclaration" && !reexport) continue;
          asValue(statement);
          for (const specifier of statement.specifiers ?? []) asValue(specifier);
        }
      },
    },
  };
}

module.exports = {
  plugins: [keepTypeImports, ["@babel/plugin-transform-react-jsx", { runtime: "automatic" }]],
  presets: [["@babel/preset-typescript", { onlyRemoveTypeImports: true }]],
};
