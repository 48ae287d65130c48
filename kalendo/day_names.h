// The calendar's day texts in Windows-1252 (\xE4 is a, \xF6 o with dots,
// \xC4 capital A with dots); each readable form is in its comment.
#pragma once

namespace kalendo {
namespace day_names {

// Fixed-date and weekday-anchored days.
const char kNewYearsDay[] = "Uudenvuodenp\xE4iv\xE4";                 // Uudenvuodenpäivä
const char kEpiphany[] = "Loppiainen";
const char kKnutsDay[] = "Nuutin p\xE4iv\xE4";                        // Nuutin päivä
const char kHolocaustDay[] = "Vainojen uhrien muistop\xE4iv\xE4";     // Vainojen uhrien muistopäivä
const char kRunebergDay[] = "J. L. Runebergin p\xE4iv\xE4";           // J. L. Runebergin päivä
const char kValentinesDay[] = "Yst\xE4v\xE4np\xE4iv\xE4";             // Ystävänpäivä
const char kKalevalaDay[] = "Kalevalan p\xE4iv\xE4";                  // Kalevalan päivä
const char kLeapDay[] = "Karkausp\xE4iv\xE4";                         // Karkauspäivä
const char kCandlemas[] = "Kynttil\xE4np\xE4iv\xE4";                  // Kynttilänpäivä
const char kWomensDay[] = "Kansainv\xE4linen naistenp\xE4iv\xE4";     // Kansainvälinen naistenpäivä
const char kMinnaCanthDay[] = "Minna Canthin p\xE4iv\xE4";            // Minna Canthin päivä
const char kAprilFools[] = "Aprillip\xE4iv\xE4";                      // Aprillipäivä
const char kWorldHealthDay[] = "Maailman terveysp\xE4iv\xE4";         // Maailman terveyspäivä
const char kAgricolaDay[] = "Mikael Agricolan p\xE4iv\xE4";           // Mikael Agricolan päivä
const char kVeteransDay[] = "Veteraanip\xE4iv\xE4";                   // Veteraanipäivä
const char kMayDay[] = "Vappu";
const char kEuropeDay[] = "Eurooppa-p\xE4iv\xE4";                     // Eurooppa-päivä
const char kSnellmanDay[] = "J. V. Snellmanin p\xE4iv\xE4";           // J. V. Snellmanin päivä
const char kMothersDay[] = "\xC4itienp\xE4iv\xE4";                    // Äitienpäivä
const char kFallenDay[] = "Kaatuneiden muistop\xE4iv\xE4";            // Kaatuneiden muistopäivä
const char kFlagDayOfArmy[] = "Puolustusvoimien lippujuhla";
const char kEnvironmentDay[] = "Maailman ymp\xE4rist\xF6p\xE4iv\xE4"; // Maailman ympäristöpäivä
const char kMidsummerDay[] = "Juhannusp\xE4iv\xE4";                   // Juhannuspäivä
const char kLeinoDay[] = "Eino Leinon p\xE4iv\xE4";                   // Eino Leinon päivä
const char kDemocracyDay[] = "Kansanvallanp\xE4iv\xE4";               // Kansanvallanpäivä
const char kSleepyheadDay[] = "Unikeonp\xE4iv\xE4";                   // Unikeonpäivä
const char kMichaelmas[] = "Mikkelinp\xE4iv\xE4";                     // Mikkelinpäivä
const char kChildrensDay[] = "Lastenp\xE4iv\xE4";                     // Lastenpäivä
const char kKiviDay[] = "Aleksis Kiven p\xE4iv\xE4";                  // Aleksis Kiven päivä
const char kFoodDay[] = "Maailman ravintop\xE4iv\xE4";                // Maailman ravintopäivä
const char kUnDay[] = "YK:n p\xE4iv\xE4";                             // YK:n päivä
const char kHalloween[] = "Halloween";
const char kSwedishDay[] = "Svenska dagen";
const char kFathersDay[] = "Is\xE4np\xE4iv\xE4";                      // Isänpäivä
const char kAllSaintsDay[] = "Pyh\xE4inp\xE4iv\xE4";                  // Pyhäinpäivä
const char kIndependenceDay[] = "Itsen\xE4isyysp\xE4iv\xE4";          // Itsenäisyyspäivä
const char kHumanRightsDay[] = "Ihmisoikeuksien p\xE4iv\xE4";         // Ihmisoikeuksien päivä
const char kLuciaDay[] = "Pyh\xE4n Lucian p\xE4iv\xE4";               // Pyhän Lucian päivä
const char kChristmasEve[] = "Jouluaatto";
const char kChristmasDay[] = "Joulup\xE4iv\xE4";                      // Joulupäivä
const char kStStephensDay[] = "Tapaninp\xE4iv\xE4";                   // Tapaninpäivä
const char kInnocentsDay[] = "Viattomien lasten p\xE4iv\xE4";         // Viattomien lasten päivä
const char kAnnunciation[] = "Marian ilmestysp\xE4iv\xE4";            // Marian ilmestyspäivä

// Days that move with Easter.
const char kEasterDay[] = "P\xE4\xE4si\xE4isp\xE4iv\xE4";             // Pääsiäispäivä
const char kEasterMonday[] = "2. p\xE4\xE4si\xE4isp\xE4iv\xE4";       // 2. pääsiäispäivä
const char kPalmSunday[] = "Palmusunnuntai";
const char kMaundyThursday[] = "Kiirastorstai";
const char kGoodFriday[] = "Pitk\xE4perjantai";                       // Pitkäperjantai
const char kAshWednesday[] = "Tuhkakeskiviikko";
const char kShroveSunday[] = "Laskiaissunnuntai";
const char kAscensionDay[] = "Helatorstai";

}  // namespace day_names
}  // namespace kalendo
