// What the window shows from start-up on: the group list and, once a group is open, the shell.
import { Loader2, LockKeyhole } from "lucide-react";
import { AppShell } from "./AppShell";
import { AccessErrorCard, ChooseWorkspaceCard, CreateWorkspaceCard } from "./AccessCards";
import { BrandMark } from "../foundation/BrandMark";
import { MAKER_WEB_ADDRESS, PRODUCT_NAME, PRODUCT_TAGLINE } from "../foundation/productInfo";
import { useWorkspace, type WorkspaceAccess } from "../foundation/useWorkspace";
import "./access.css";

function LoadingScreen() {
  return (
    <div className="desktop-loading" role="status">
      <BrandMark size={54} />
      <Loader2 size={24} className="spin" aria-hidden="true" />
      <span>FERNO inafunguka…</span>
    </div>
  );
}

function BrandSection() {
  return (
    <section className="desktop-access-brand">
      <div className="desktop-brand-lockup">
        <BrandMark size={54} />
        <span>
          <strong>{PRODUCT_NAME}</strong>
          <span>{PRODUCT_TAGLINE}</span>
        </span>
      </div>
      <div className="desktop-access-message">
        <p className="eyebrow">
          <LockKeyhole size={14} aria-hidden="true" /> Mfumo wa kikundi chako
        </p>
        <h1>Rekodi salama. Kazi ya haraka. Data yako inabaki kwako.</h1>
        <p>
          Endelea na wanachama, mikutano, hisa, mikopo, marejesho, faini, fedha na ripoti bila kubadilisha namna
          kikundi chako kinavyofanya kazi.
        </p>
      </div>
      <small className="desktop-access-footnote">
        {PRODUCT_NAME} · {MAKER_WEB_ADDRESS}
      </small>
    </section>
  );
}

function CardContent({ access }: { access: WorkspaceAccess }) {
  if (access.mode === "create") return <CreateWorkspaceCard access={access} />;
  if (access.mode === "login") return <ChooseWorkspaceCard access={access} />;
  // Loading that failed, or a group that could not be opened; otherwise a switch is in progress.
  return access.errorText ? <AccessErrorCard access={access} /> : null;
}

export function AccessScreen() {
  const access = useWorkspace();

  if (access.mode === "workspace" && access.view) {
    return (
      <div className="desktop-product-shell">
        <AppShell
          accountMode
          organizationName={access.view.organization.name}
          accountData={access.view}
          currentData={access.currentView ?? access.view}
          historyView={access.historyView ?? undefined}
          onCycleSelect={access.chooseCycle}
          onHistoryNeeded={access.needHistory}
          organizations={(access.startup?.workspaces ?? []).map(({ id, name }) => ({ id, name }))}
          activeOrganizationId={access.activeWorkspace}
          onOrganizationSelect={access.switchWorkspace}
          onCreateOrganization={access.startCreating}
        />
      </div>
    );
  }
  if (access.mode === "loading" && !access.errorText) return <LoadingScreen />;

  return (
    <main className="desktop-access-page">
      <BrandSection />
      <section className="desktop-access-form-wrap">
        <div className="desktop-access-card">
          <CardContent access={access} />
        </div>
      </section>
    </main>
  );
}
