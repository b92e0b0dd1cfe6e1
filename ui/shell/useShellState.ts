// Which page is shown, which overlay is open, the shared search text and the notice.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { CorrectedMeeting, RecordingType } from "../recording/recordingTypes";
import type { PageKey } from "../foundation/pageProps";
import { useRowRequest, type RecordRequest, type RecordRequests } from "../foundation/recordRequest";

export const TOAST_DURATION_MS = 3400;

export function useShellState() {
  const [activeView, setActiveView] = useState<PageKey>("muhtasari");
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [profileOpen, setProfileOpen] = useState(false);
  const [notificationsOpen, setNotificationsOpen] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);
  const [organizationMenuOpen, setOrganizationMenuOpen] = useState(false);
  // The recording dialog: its type, and for a meeting correction the meeting it replaces.
  const [openModal, setOpenModal] = useState<{ type: RecordingType; corrected?: CorrectedMeeting } | null>(null);
  const rowRequest = useRowRequest();
  // Whose statement is shown over the window: a member's id, null for every member.
  const [statement, setStatement] = useState<{ memberId: string | null } | null>(null);
  const [toast, setToast] = useState<string | null>(null);
  const [query, setQuery] = useState("");
  const contentRef = useRef<HTMLElement>(null);
  const toastTimer = useRef<number | undefined>(undefined);

  const changeView = useCallback((key: PageKey) => {
    // A record asked for on the page left behind is no longer wanted.
    rowRequest.ask(null);
    setActiveView(key);
    setSidebarOpen(false);
    setPaletteOpen(false);
    setQuery("");
    // Depending on the platform layout either the content area or the document scrolls.
    if (contentRef.current) contentRef.current.scrollTop = 0;
    if (document.scrollingElement) document.scrollingElement.scrollTop = 0;
  }, []);

  const notify = useCallback((text: string) => {
    setToast(text);
    setOpenModal(null);
    // Only the newest notice's timer may clear the toast.
    window.clearTimeout(toastTimer.current);
    toastTimer.current = window.setTimeout(() => setToast(null), TOAST_DURATION_MS);
  }, []);

  /** A listed record: its page with its detail dialog open; a meeting to correct: the meeting dialog. */
  const openRecord = useCallback(
    (request: RecordRequest) => {
      if ("correcting" in request) return setOpenModal({ type: "meeting", corrected: request.correcting });
      changeView(request.page);
      rowRequest.ask(request.rowKey);
    },
    [changeView, rowRequest.ask],
  );
  const recordRequests = useMemo<RecordRequests>(
    () => ({ requestedRow: rowRequest.requestedRow, take: rowRequest.take, open: openRecord }),
    [rowRequest.requestedRow, rowRequest.take, openRecord],
  );

  const openStatement = useCallback((memberId: string | null) => {
    setPaletteOpen(false);
    setQuery("");
    setStatement({ memberId });
  }, []);
  const closeStatement = useCallback(() => setStatement(null), []);

  const dismissToast = useCallback(() => {
    window.clearTimeout(toastTimer.current);
    setToast(null);
  }, []);

  useEffect(() => () => window.clearTimeout(toastTimer.current), []);

  useEffect(() => {
    function onKeyDown(event: KeyboardEvent) {
      if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        setPaletteOpen((open) => !open);
      } else if (event.key === "Escape") {
        setPaletteOpen(false);
        setProfileOpen(false);
        setNotificationsOpen(false);
        setHelpOpen(false);
        setOrganizationMenuOpen(false);
        setOpenModal(null);
        setStatement(null);
      }
    }
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  return {
    activeView,
    changeView,
    sidebarOpen,
    setSidebarOpen,
    paletteOpen,
    setPaletteOpen,
    profileOpen,
    setProfileOpen,
    notificationsOpen,
    setNotificationsOpen,
    helpOpen,
    setHelpOpen,
    organizationMenuOpen,
    setOrganizationMenuOpen,
    openModal,
    setOpenModal,
    statement,
    openRecord,
    recordRequests,
    openStatement,
    closeStatement,
    toast,
    notify,
    dismissToast,
    query,
    setQuery,
    contentRef,
  };
}

export type ShellState = ReturnType<typeof useShellState>;
