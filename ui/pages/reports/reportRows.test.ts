import { describe, expect, it } from "vitest";
import { buildLedgerView } from "../../model/ledgerView";
import type { LedgerSnapshot } from "../../model/types";
import { toCsv } from "./csv";
import { REPORTS } from "./reportCatalog";
import {
  auditRows,
  financeSummaryRows,
  fineRows,
  loanReportRows,
  memberListRows,
  repaymentRows,
  shareRows,
} from "./reportRows";

const TODAY = "2026-03-01";

function row(id: string, fields: Record<string, unknown>) {
  return { id, created_at: `2026-01-01T00:00:0${id.length % 10}Z`, ...fields };
}

const snapshot: LedgerSnapshot = {
  workspaceName: "Kikundi cha Umoja",
  records: {
    organizations: [row("org", { name: "Umoja", opening_cash: 100000 })],
    cycles: [row("cy", { name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 2000 })],
    members: [
      row("m1", { member_no: "M-001", full_name: 'Asha "Mama" Juma', phone: "+255 712 345 678", joined_on: "2026-01-05" }),
      row("m2", { member_no: "M-002", full_name: "=HYPERLINK(\"x\")", status: "suspended" }),
    ],
    share_transactions: [
      row("s1", { member_id: "m1", reference: "HSA-1", kind: "shares", amount: 4000, share_count: 2, transaction_date: "2026-01-10", status: "posted" }),
      row("s2", { member_id: "m1", reference: "AKB-1", kind: "savings", amount: 1500.5, share_count: 0, transaction_date: "2026-01-11", status: "reversed" }),
    ],
    loans: [
      row("l1", { member_id: "m1", reference: "MKP-1", principal: 100000, interest_rate: 10, disbursed_on: "2026-01-12", due_on: "2026-12-31", status: "active" }),
      row("l2", { member_id: "m1", reference: "MKP-2", principal: 60000, interest_rate: 10, disbursed_on: "2026-01-13", due_on: "2026-12-31", status: "reversed" }),
    ],
    repayments: [
      row("r1", { member_id: "m1", loan_id: "l1", reference: "MRJ-1", amount: 60000, principal_amount: 55000, interest_amount: 5000, payment_date: "2026-02-01", status: "posted" }),
      row("r2", { member_id: "m1", loan_id: "l1", reference: "MRJ-2", amount: 50000, principal_amount: 50000, interest_amount: 0, payment_date: "2026-02-02", status: "reversed" }),
    ],
    fines: [
      row("f1", { member_id: "m2", reference: "FNI-1", fine_type: "Kuchelewa", amount: 5000, waived_amount: 1000, due_on: "2026-02-10", payment_status: "unpaid" }),
      row("f2", { member_id: "m1", reference: "FNI-2", fine_type: "Kelele", amount: 2000, waived_amount: 2000, payment_status: "waived" }),
    ],
    income_transactions: [
      row("i1", { reference: "MLF-1", category: "Malipo ya faini: FNI-1", amount: 1500, transaction_date: "2026-02-03", status: "posted" }),
    ],
    expenses: [row("e1", { reference: "MTM-1", category: "Vifaa", amount: 2500, transaction_date: "2026-02-04", status: "posted" })],
    audit_logs: Array.from({ length: 20 }, (_, index) =>
      ({ id: `a${index}`, action: index === 19 ? "member.created" : "unknown.action", entity_type: "members", created_at: `2026-02-${String(index + 1).padStart(2, "0")}T08:00:00+00:00` })),
  },
};

const view = buildLedgerView(snapshot, TODAY);

describe("report rows", () => {
  it("summarizes the money figures", () => {
    expect(financeSummaryRows(view)).toEqual([
      ["Kipimo", "Kiasi"],
      ["Nafasi ya fedha", 100000 + 4000 - 100000 + 60000 + 1500 - 2500],
      ["Hisa na akiba", 4000],
      ["Riba ya mikopo iliyopokelewa", 5000],
      ["Mapato", 1500],
      ["Matumizi", 2500],
      ["Mikopo inayodaiwa", 50000],
    ]);
  });

  it("lists members with amounts as numbers and the joining date as an ISO date", () => {
    expect(memberListRows(view)).toEqual([
      ["Namba", "Jina", "Simu", "Tarehe ya kujiunga", "Hisa", "Mkopo", "Hali"],
      ["M-001", 'Asha "Mama" Juma', "+255 712 345 678", "2026-01-05", 4000, 50000, "Hai"],
      ["M-002", '=HYPERLINK("x")', "—", "", 0, 0, "Amesimamishwa"],
    ]);
    expect(toCsv(memberListRows(view)).split("\n")[1]).toBe(
      '"M-001","Asha ""Mama"" Juma","+255 712 345 678","2026-01-05","4000","50000","Hai"',
    );
  });

  it("lists every loan with its balance and derived status; a reversed loan has no balance", () => {
    expect(loanReportRows(view)).toEqual([
      ["Kumbukumbu", "Mwanachama", "Mtaji", "Salio", "Hali"],
      ["MKP-1", 'Asha "Mama" Juma', 100000, 50000, "Hai"],
      ["MKP-2", 'Asha "Mama" Juma', 60000, 0, "Imebatilishwa"],
    ]);
  });

  it("lists repayments, reversed ones included", () => {
    expect(repaymentRows(view)).toEqual([
      ["Kumbukumbu", "Mwanachama", "Mkopo", "Tarehe", "Kiasi", "Mtaji", "Riba", "Hali"],
      ["MRJ-1", 'Asha "Mama" Juma', "MKP-1", "2026-02-01", 60000, 55000, 5000, "Imewekwa"],
      ["MRJ-2", 'Asha "Mama" Juma', "MKP-1", "2026-02-02", 50000, 50000, 0, "Imebatilishwa"],
    ]);
  });

  it("names the kind of each share transaction", () => {
    expect(shareRows(view)).toEqual([
      ["Kumbukumbu", "Mwanachama", "Aina", "Tarehe", "Idadi ya hisa", "Kiasi", "Hali"],
      ["HSA-1", 'Asha "Mama" Juma', "Hisa", "2026-01-10", 2, 4000, "Imewekwa"],
      ["AKB-1", 'Asha "Mama" Juma', "Akiba", "2026-01-11", 0, 1500.5, "Imebatilishwa"],
    ]);
  });

  it("lists fines as given with what was waived, payments and an empty reason", () => {
    expect(fineRows(view)).toEqual([
      ["Kumbukumbu", "Mwanachama", "Aina", "Sababu", "Tarehe ya mwisho", "Faini", "Imesamehewa", "Imelipwa", "Salio", "Hali"],
      ["FNI-1", '=HYPERLINK("x")', "Kuchelewa", "", "2026-02-10", 5000, 1000, 1500, 2500, "Imelipwa sehemu"],
      ["FNI-2", 'Asha "Mama" Juma', "Kelele", "", "", 2000, 2000, 0, 0, "Imesamehewa"],
    ]);
  });

  it("holds the eight newest audit events with raw timestamps", () => {
    const rows = auditRows(view);
    expect(rows).toHaveLength(9);
    expect(rows[0]).toEqual(["Kitendo", "Eneo", "Tarehe"]);
    expect(rows[1]).toEqual(["Mwanachama ameongezwa", "Wanachama", "2026-02-20T08:00:00+00:00"]);
    expect(rows[8]).toEqual(["Shughuli ya kikundi imehifadhiwa", "Wanachama", "2026-02-13T08:00:00+00:00"]);
  });

  it("gives the heading row only for a workspace without members", () => {
    const empty = buildLedgerView({ workspaceName: "Tupu" }, TODAY);
    expect(toCsv(memberListRows(empty))).toBe(
      '\uFEFF"Namba","Jina","Simu","Tarehe ya kujiunga","Hisa","Mkopo","Hali"',
    );
  });

  it("writes the fine file with doubled quotes, the safe form and an empty reason cell", () => {
    expect(toCsv(fineRows(view)).split("\n")[1]).toBe(
      '"FNI-1","\'=HYPERLINK(""x"")","Kuchelewa","","2026-02-10","5000","1000","1500","2500","Imelipwa sehemu"',
    );
  });
});

describe("report cards", () => {
  it("show each report's figure, detail and file name", () => {
    expect(REPORTS.map((report) => [report.title, report.value(view), report.detail(view), report.fileName])).toEqual([
      ["Muhtasari wa fedha", "TZS 63,000", "Nafasi ya sasa ya fedha", "muhtasari-wa-fedha.csv"],
      ["Orodha ya wanachama", "2", "Wanachama waliosajiliwa", "orodha-ya-wanachama.csv"],
      ["Ripoti ya mikopo", "TZS 50,000", "1 mikopo hai", "ripoti-ya-mikopo.csv"],
      ["Makusanyo ya marejesho", "TZS 60,000", "1 miamala", "marejesho.csv"],
      ["Hisa na akiba", "TZS 4,000", "1 miamala", "hisa-na-akiba.csv"],
      ["Ripoti ya faini", "TZS 2,500", "2 faini", "faini.csv"],
      ["Historia ya ukaguzi", "20", "Matukio yaliyohifadhiwa", "historia-ya-ukaguzi.csv"],
    ]);
  });
});
