// The rows of each report file, headings first, in the model's list order.
import { auditActionLabel, auditEntityLabel, statusLabel } from "../../model/format";
import type { LedgerView } from "../../model/types";
import { shareKindText } from "../pageFigures";
import type { CsvCell } from "./csv";

export type ReportRows = CsvCell[][];

export function financeSummaryRows({ totals }: LedgerView): ReportRows {
  return [
    ["Kipimo", "Kiasi"],
    ["Nafasi ya fedha", totals.cashPosition],
    ["Hisa na akiba", totals.shares],
    ["Riba ya mikopo iliyopokelewa", totals.interestReceived],
    ["Mapato", totals.income],
    ["Matumizi", totals.expenses],
    ["Mikopo inayodaiwa", totals.outstandingLoans],
  ];
}

/** Amounts as numbers and the joining date as stored, like the other files, so a spreadsheet can sum and sort them. */
export function memberListRows({ members }: LedgerView): ReportRows {
  return [
    ["Namba", "Jina", "Simu", "Tarehe ya kujiunga", "Hisa", "Mkopo", "Hali"],
    ...members.map((member) => [
      member.number,
      member.name,
      member.phone,
      member.joinedOn,
      member.shareTotal,
      member.loanBalance,
      member.status,
    ]),
  ];
}

export function loanReportRows({ loans }: LedgerView): ReportRows {
  return [
    ["Kumbukumbu", "Mwanachama", "Mtaji", "Salio", "Hali"],
    ...loans.map((loan) => [loan.reference, loan.memberName, loan.principal, loan.balance, statusLabel(loan.status)]),
  ];
}

export function repaymentRows({ repayments }: LedgerView): ReportRows {
  return [
    ["Kumbukumbu", "Mwanachama", "Mkopo", "Tarehe", "Kiasi", "Mtaji", "Riba", "Hali"],
    ...repayments.map((repayment) => [
      repayment.reference,
      repayment.memberName,
      repayment.loanReference,
      repayment.date,
      repayment.amount,
      repayment.principalAmount,
      repayment.interestAmount,
      statusLabel(repayment.status),
    ]),
  ];
}

export function shareRows({ shares }: LedgerView): ReportRows {
  return [
    ["Kumbukumbu", "Mwanachama", "Aina", "Tarehe", "Idadi ya hisa", "Kiasi", "Hali"],
    ...shares.map((share) => [
      share.reference,
      share.memberName,
      shareKindText(share.kind),
      share.date,
      share.shareCount,
      share.amount,
      statusLabel(share.status),
    ]),
  ];
}

export function fineRows({ fines }: LedgerView): ReportRows {
  return [
    ["Kumbukumbu", "Mwanachama", "Aina", "Sababu", "Tarehe ya mwisho", "Faini", "Imesamehewa", "Imelipwa", "Salio", "Hali"],
    ...fines.map((fine) => [
      fine.reference,
      fine.memberName,
      fine.fineType,
      fine.reason,
      fine.dueOn,
      fine.chargedAmount,
      fine.waivedAmount,
      fine.paidAmount,
      fine.balance,
      statusLabel(fine.status),
    ]),
  ];
}

export function auditRows({ auditEvents }: LedgerView): ReportRows {
  return [
    ["Kitendo", "Eneo", "Tarehe"],
    ...auditEvents.map((event) => [auditActionLabel(event.action), auditEntityLabel(event.entityType), event.createdAt]),
  ];
}
