import { CalendarDays, FileDown, Mail, UserPlus } from "lucide-react";
import { SUPPORT_EMAIL } from "../foundation/productInfo";
import { formatMoney } from "../model/format";
import { flatInterest } from "../model/money";
import type { PageKey } from "./pageProps";
import { PanelEntry, SidePanel } from "./SidePanel";

const HELP_ENTRIES: { title: string; detail: string; page: PageKey; icon: typeof UserPlus }[] = [
  { title: "Ongeza wanachama", detail: "Tumia kitufe “Ongeza mwanachama” au “Pakia Excel”.", page: "wanachama", icon: UserPlus },
  { title: "Anzisha mkutano", detail: "Weka tarehe, muda na mahali pa mkutano.", page: "mikutano", icon: CalendarDays },
  { title: "Pakua ripoti", detail: "Pakua kila ripoti kama CSV inayofunguka kwenye Excel.", page: "ripoti", icon: FileDown },
];

// The example loan of the interest text, worked out by the program's own interest rule.
const EXAMPLE_PRINCIPAL = 100000;
const EXAMPLE_RATE = 10;

/** How the group's money figures are worked out, in a few sentences each. */
const MONEY_TOPICS: { title: string; text: string }[] = [
  {
    title: "Riba ya mkopo",
    text:
      "Riba ni bapa (flat): huhesabiwa mara moja juu ya kiasi chote kilichokopwa, si juu ya salio linalopungua. " +
      `Mkopo wa ${formatMoney(EXAMPLE_PRINCIPAL)} kwa riba ya ${EXAMPLE_RATE}% hurejeshwa ${formatMoney(EXAMPLE_PRINCIPAL + flatInterest(EXAMPLE_PRINCIPAL, EXAMPLE_RATE))} kwa jumla. ` +
      "Kila rejesho hulipa riba kwanza, kisha mtaji.",
  },
  {
    title: "Faida ya mzunguko",
    text:
      "Faida ni riba ya mikopo, faini na mapato mengine ya kikundi, ukiondoa matumizi. Kwa msingi wa taslimu huhesabiwa fedha " +
      "zilizopokelewa au kukatwa kwenye mgao tu. Michango ya Jamii si sehemu ya faida. Matumizi yakizidi mapato, mzunguko una hasara.",
  },
  {
    title: "Mgao wa mwisho wa mzunguko",
    text:
      "Kila mwanachama hurudishiwa hisa na akiba zake, pamoja na sehemu ya faida kwa idadi ya hisa zake: faida ÷ hisa zote × hisa zake. " +
      "Mikopo na faini anazodaiwa hukatwa kwenye mgao wake. Hasara hugawanywa kwa hisa vivyo hivyo.",
  },
];

interface HelpPanelProps {
  onClose: () => void;
  onNavigate: (key: PageKey) => void;
}

export function HelpPanel({ onClose, onNavigate }: HelpPanelProps) {
  return (
    <SidePanel label="Msaada" eyebrow="KITUO CHA MSAADA" title="Msaada" closeLabel="Funga" onClose={onClose}>
      <div className="help-intro">
        <strong>Unaweza kuanza hapa</strong>
        <p>Chagua hatua unayotaka, kisha FERNO itakupeleka sehemu sahihi.</p>
      </div>
      <div className="panel-entries">
        {HELP_ENTRIES.map(({ title, detail, page, icon: Icon }) => (
          <PanelEntry key={page} icon={<Icon size={18} />} title={title} detail={detail} onChoose={() => onNavigate(page)} />
        ))}
      </div>
      <section className="help-topics" aria-labelledby="help-topics-title">
        <h3 id="help-topics-title">Jinsi hesabu zinavyofanyika</h3>
        {MONEY_TOPICS.map(({ title, text }) => (
          <div key={title} className="help-topic">
            <strong>{title}</strong>
            <p>{text}</p>
          </div>
        ))}
      </section>
      <a className="help-contact" href={`mailto:${SUPPORT_EMAIL}`}>
        <Mail size={18} aria-hidden="true" />
        <span>
          <strong>Wasiliana na timu ya FERNO</strong>
          <small>{SUPPORT_EMAIL}</small>
        </span>
      </a>
    </SidePanel>
  );
}
