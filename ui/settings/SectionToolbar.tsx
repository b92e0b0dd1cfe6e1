/** The heading line above a list inside a section. */
export function SectionToolbar({ title, description }: { title: string; description: string }) {
  return (
    <div className="settings-toolbar">
      <h3>{title}</h3>
      <p className="muted">{description}</p>
    </div>
  );
}
