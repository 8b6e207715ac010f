/*
 * Maps dialog help ids to pages and builds web addresses for pages. The compact text table is
 * parsed into a map at the first lookup and kept for the life of the program. GetHelpTopicPage
 * returns a page in the "::/" form, which BuildWebHelpAddress accepts as it is and turns into
 * either a direct or a translated address.
 */
#include "controls/HelpTopics.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace
{
// Ids joined by '/' share a page, "a-b" is a range.
const char* const kTopicTable =
    "104 AUG.70.010.01; 105 AUG.70.010.02; 106 AUG.70.010.03; 108 AUG.70.030.01; 109 AUG.70.030.02; "
    "110 AUG.70.030.03; 130 AUG.70.001; 131 AUG.70.011; 137 AUG.70.013; 142 AUG.70.015; 143 AUG.70.016; "
    "145 AUG.70.017; 154 AUG.70.042; 159 AUG.70.046; 160 AUG.70.048; 164 AUG.70.050; 166 AUG.70.051; "
    "172 AUG.70.063; 175 AUG.70.064; 182 aug.60.134; 192 AUG.70.057; 216 AUG.70.104; 217 AUG.70.105; "
    "236 AUG.25.074; 312 AUG.51.007; 315 AUG.17.089; 316 AUG.17.092; 319 AUG.20.007; 320 AUG.18.180; "
    "326 AUG.17.067; 329 AUG.17.134; 330 AUG.17.019; 349 AUG.51.005; 362 AUG.20.025; 364 AUG.22.099; "
    "462/463 AUG.19a.236; 472/488 AUG.17.004; 475 AUG.17.053; 479-483 AUG.25.068; 489 AUG.70.010.19; "
    "490 AUG.70.012; 491 AUG.70.010.04; 492 AUG.70.014; 493 AUG.70.010.06; 494 AUG.70.018; "
    "495 AUG.70.019; 496 AUG.70.020; 497 AUG.70.010.12; 498 AUG.70.021; 499 AUG.70.022; "
    "500 AUG.70.010.15; 501 AUG.70.010.16; 502 AUG.70.010.17; 504 AUG.60.011; 505 AUG.60.142a; "
    "507 AUG.60.142e; 508-512/519 AUG.60.162g; 513 AUG.60.151; 514 AUG.60.152a; 515 AUG.60.152; "
    "518 AUG.60.072; 521 AUG.60.092; 533 AUG.60.132; 534 AUG.60.112; 535 AUG.60.052; 537-540 AUG.51.004; "
    "542 AUG.70.040.02; 543 AUG.70.040.03; 544 AUG.70.040.04; 545 AUG.70.041; 546 AUG.70.043; "
    "547 AUG.70.044; 548 AUG.70.045; 551 AUG.70.047; 552 hidd_info_cam; 553 hidd_info_cad; "
    "554 AUG.70.010.05; 555 AUG.70.049; 556 AUG.70.010.08; 557 AUG.70.010.10; 558 AUG.70.010.11; "
    "559 AUG.70.052; 560 AUG.70.010.07; 561 AUG.70.054; 562 AUG.70.010.14; 563 AUG.70.055; "
    "564 AUG.70.010.13; 565 AUG.70.010.09; 566 AUG.70.053; 567 AUG.70.010.09.5; 571 AUG.70.062; "
    "572 AUG.70.056; 574 AUG.70.040.01; 601 AUG.70.103; 602 AUG.70.060; 603 AUG.70.065; "
    "604 AUG.70.066; 605 AUG.70.059; 606 AUG.70.061; 607 AUG.70.067; 608 AUG.70.058";

const std::map<UINT, std::string>& Topics()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together; later calls only read the finished map.
    static const std::map<UINT, std::string> table = []
    {
        std::map<UINT, std::string> t;
        std::stringstream entries(kTopicTable);
        std::string entry;
        while (std::getline(entries, entry, ';'))
        {
            std::stringstream fields(entry);
            std::string ids, page;
            fields >> ids >> page;
            std::stringstream parts(ids);
            std::string part;
            // "508-512/519" splits into "508-512" and "519", so ids 508 to 512 and 519 all get the
            // same page.
            while (std::getline(parts, part, '/'))
            {
                auto dash = part.find('-');
                // strtoul stops at the first non-digit, so "508-512" yields 508 here without
                // cutting the text at the dash.
                UINT first = static_cast<UINT>(std::strtoul(part.c_str(), nullptr, 10));
                UINT last = dash == std::string::npos
                                ? first
                                : static_cast<UINT>(std::strtoul(part.c_str() + dash + 1, nullptr, 10));
                // Assignment means that an id listed twice would keep the page of its later entry.
                for (UINT id = first; id <= last; ++id)
                    t[id] = page;
            }
        }
        return t;
    }();
    return table;
}
} // namespace

CString GetHelpTopicPage(UINT id)
{
    auto it = Topics().find(id);
    // Id 105 gives "::/AUG.70.010.02.htm".
    return it == Topics().end() ? CString() : CString(("::/" + it->second + ".htm").c_str());
}

CString BuildWebHelpAddress(const CString& page, const CString& suffix)
{
    CString path = page;
    path.Replace("::", "");
    // An empty page stays empty and leads to the bare help address; the test also keeps path[0]
    // from being read on an empty text.
    if (!path.IsEmpty() && path[0] != '/')
        path = "/" + path;
    if (suffix.IsEmpty())
        return CString(kWebHelpAddress) + path;
    CString address = CString(kTranslationProxy) + path;
    // A page that already carries a query, such as "a.htm?x=1", is extended with '&'; otherwise
    // '?' starts the query.
    address += address.Find('?') >= 0 ? "&" : "?";
    // Mid(1) drops the leading underscore of the suffix, so "_it" becomes "it".
    address += "_x_tr_sl=en&_x_tr_tl=" + suffix.Mid(1) + "&_x_tr_hl=en&_x_tr_pto=wapp";
    return address;
}
