// The result window: score rows, the coins row and the German footnote of the coin settlement.
#include "game/match_result.h"

#include <string>

#include "game/game_interface.h"
#include "game/music.h"
#include "game/saturating.h"
#include "game/scoring.h"
#include "script/number_text.h"
#include "support/localisation.h"
#include "support/text_helpers.h"

namespace {

constexpr std::u16string_view kHighlightColour = u"$40C0FF";

// Result rows by source, in the record's order of points and multipliers.
constexpr int64_t kPointRows[7] = {kResultHeroesRow,  kResultOfficersRow,  kResultKingsRow,          kResultSoldiersRow,
                                   kResultAttacksRow, kResultDeathKissRow, kResultFourCardVictoryRow};
constexpr int64_t kMultiplierRows[7] = {kResultNoHeroesRow,  kResultFewSoldiersRow,  kResultCounterattackRow,
                                        kResultMissionRow,   kResultOfficerPowerRow, kResultDoubleChanceRow,
                                        kAttackMultiplierRow};

std::u16string Translate(std::u16string_view key) { return TranslateText(key, u"", u"", u""); }

std::u16string Decimal(int64_t value) { return IntegerAsText(value); }

std::u16string Grouped(int64_t value) { return FormatThousands(value, u""); }

void WriteScoreRows(const MatchPlayer& p) {
  for (size_t k = 0; k < 7; ++k) {
    int64_t points = p.points_by_source[k];
    if (points > 0) {
      SetGameControlVariable(kPointRows[k], u"Text2", u"+ " + Decimal(points));
      SetGameControlVariable(kPointRows[k], u"Color1", kHighlightColour);
    }
    int64_t factor = p.multipliers_by_source[k];
    if (factor > 1) {
      SetGameControlVariable(kMultiplierRows[k], u"Text2", u"× " + Decimal(factor));
      SetGameControlVariable(kMultiplierRows[k], u"Color1", kHighlightColour);
      if (kMultiplierRows[k] == kAttackMultiplierRow)
        SetGameControlVariable(kAttackMultiplierRow, u"Text1", Decimal(p.attacks) + u". " + Translate(u"attack"));
    }
  }
  SetGameControlVariable(kPointsRow, u"Text2", u"+ " + Decimal(p.points));
  SetGameControlVariable(kMultiplierRow, u"Text2", u"× " + Decimal(p.multiplier));
  SetGameControlVariable(kFinalScoreRow, u"Text2", u"+ " + Grouped(SaturatingProduct(p.points, p.multiplier)));
}

struct Settlement {
  int64_t coins_per_point;  // the stake per point, rounded
  int64_t stake;            // coins per point × final score, rounded
  int64_t net;              // the winner's coins after tax, rounded
  int64_t tax_percent;      // the tax rate in whole percent, rounded
};

// The stored fields are 32-bit floats; the arithmetic is done in double and rounded halves to even. The
// server sends the floats and the coins: beyond the 64-bit range a figure stops at its end, and a
// figure that is not a number (infinity times 0) shows 0.
Settlement Settle(const Match& match, const MatchPlayer& winner, int64_t coins) {
  double per_point = static_cast<double>(match.coins_per_point);
  double tax_rate = static_cast<double>(match.tax_rate);
  double score = static_cast<double>(winner.points) * static_cast<double>(winner.multiplier);
  return Settlement{SaturatingRound(per_point), SaturatingRound(per_point * score),
                    SaturatingRound((1.0 - tax_rate) * static_cast<double>(coins)), SaturatingRound(tax_rate * 100.0)};
}

std::u16string WinnerFootnote(int64_t settlement_case, const Settlement& s) {
  std::u16string only = u"Du erhältst nur " + Grouped(s.net) + u" Münzen. (Steuerrate: " + Decimal(s.tax_percent) + u"%)";
  switch (settlement_case) {
    case kSettlementNormal: return u"* " + only;
    case kSettlementPayerShort: return u"* Dein Gegner hat weniger Münzen als er zahlen müsste!\n" + only;
    case kSettlementCappedDouble: return u"* Du kannst deine Münzen nicht mehr als verdoppeln!\n" + only;
    case kSettlementComputer: return u"* Du erhältst keine Münzen von der künstlichen Intelligenz.";
    default: return u"";
  }
}

void WriteWinnerCoins(int64_t settlement_case, int64_t coins, const Settlement& s) {
  if (coins == 0) {
    SetGameControlVariable(kResultCoinsRow, u"Text1", u"");
    SetGameControlVariable(kResultCoinsRow, u"Text2", u"");
    SetGameControlVariable(kResultFootnote, u"Text", u"");
    return;
  }
  SetGameControlVariable(kResultCoinsRow, u"Text1", Translate(u"coins") + u"* (×" + Decimal(s.coins_per_point) + u")");
  SetGameControlVariable(kResultCoinsRow, u"Text2", u"+ " + Grouped(s.stake));
  SetGameControlVariable(kResultFootnote, u"Text", WinnerFootnote(settlement_case, s));
}

void WriteLoserCoins(int64_t settlement_case, int64_t coins, const Settlement& s) {
  if (coins == 0) {
    SetGameControlVariable(kResultCoinsRow, u"Text1", u"");
    SetGameControlVariable(kResultCoinsRow, u"Text2", u"");
    SetGameControlVariable(kResultFootnote, u"Text", u"");
    return;
  }
  std::u16string cpp = Decimal(s.coins_per_point);
  SetGameControlVariable(kResultCoinsRow, u"Text1", Translate(u"coins") + u" (×" + cpp + u")");
  SetGameControlVariable(kResultCoinsRow, u"Text2", u"- " + Grouped(s.stake));
  std::u16string footnote;
  switch (settlement_case) {
    case kSettlementNormal: break;
    case kSettlementPayerShort:
      SetGameControlVariable(kResultCoinsRow, u"Text1", u"Münzen* (×" + cpp + u")");
      footnote = u"* Du hast weniger Münzen als zu zahlen müssten!\nDu verlierst alle deine Münzen.";
      break;
    case kSettlementCappedDouble:
      SetGameControlVariable(kResultCoinsRow, u"Text1", u"Münzen* (×" + cpp + u")");
      footnote = u"* Dein Gegner kann seine Münzen nur verdoppeln!\nDu verlierst nur " + Grouped(coins) + u" Münzen.";
      break;
    case kSettlementComputer:
      footnote = u"* Du verlierst keine Münzen an die künstlichen Intelligenz.";
      break;
    default: break;  // an unknown case never leaves the previous match's footnote standing
  }
  SetGameControlVariable(kResultFootnote, u"Text", footnote);
}

}  // namespace

void WriteMatchResult(const Match& match, int64_t winner, int64_t settlement_case, int64_t coins) {
  // Any index but 0 is the opponent's, so the title and the rows always speak of the same player.
  const MatchPlayer& p = match.players[winner == 0 ? 0 : 1];
  WriteScoreRows(p);
  Settlement s = Settle(match, p, coins);
  if (winner == 0) {
    SetGameControlVariable(kResultWindow, u"Title", Translate(u"victory") + u"!");
    WriteWinnerCoins(settlement_case, coins, s);
  } else {
    SetGameControlVariable(kResultWindow, u"Title", Translate(u"defeated") + u"!");
    WriteLoserCoins(settlement_case, coins, s);
  }
}

int64_t ShowMatchResult(int64_t winner, int64_t settlement_case, int64_t coins) {
  Match& match = CurrentMatch();
  HideGameControl(kAttackWindow);
  match.current_player = winner == 0 ? 0 : 1;
  ScoreMatch(match, 1);
  WriteMatchResult(match, winner, settlement_case, coins);
  ShowGameControl(kResultWindow);
  UpdateMusic(-1.0f, kMusicNormal);
  return 0;
}
