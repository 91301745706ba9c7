// The translator and its map: each unit translated once per run through
// lazily made entries, do-actions run in the run, arrays over index ranges,
// substitution, the refusal of cyclic definitions, and the result sources
// of every kind of translation.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "tests/translation/builtins/MapModelSupport.h"
#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/ActionBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/builtins/TranslationResults.h"
#include "translation/builtins/Translator.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace R = Simulation::Zelmora::Results;
using namespace MapModels;

// A model gathers units under string keys, each a function of the map and the run, and its
// translator turns a list of keys and a run into a dictionary of optional translations. While
// being translated, a unit reads others through the map, whose entries are made on demand and
// belong to one run. Some tests build that map directly from a table of functions, to look at its
// entries, substitutions and lifetime. The last ones take finished translations on to result
// sources. Integers are read back on the assumption that the option is present and holds a
// constant.
std::int32_t IntConst(const Option& o) {
    return o.Item().Comp().Value().ItemAs<std::int32_t>();
}

class TranslatorTest : public CompFixture {};

TEST_F(TranslatorTest, EveryUnitIsTranslatedOnceAndRecordedOnceWithAbsentOnesIncluded) {
    Model m;
    m.Add("a", Constant(T::TranslationOptionModule::FromInt(1)));
    m.Add("b", Read("a"));
    m.Add("none", Constant(T::TranslationOptionModule::None()));
    // "b" comes first, so its read is what demands "a", which is then listed twice itself. The
    // result still has three keys and each unit's count stays at 1.
    const auto result = m.Translator({"b", "a", "none", "a"})(run);
    EXPECT_EQ(result.size(), 3u);
    EXPECT_EQ(IntConst(result.at("a")), 1);
    EXPECT_EQ(result.at("b"), result.at("a"));
    // An absent translation keeps its key in the result, so a caller can tell it from a unit that
    // was not asked for.
    EXPECT_TRUE(result.at("none").IsNoneTranslation());
    EXPECT_EQ(m.Translated(), (std::map<Key, int>{{"a", 1}, {"b", 1}, {"none", 1}}));
}

TEST_F(TranslatorTest, AnUnknownKeyIsNotInTheDictionary) {
    Model m;
    m.Add("a", Read("missing"));
    try {
        // The key "missing" is not in the list; it is met only when the unit "a" reads it during
        // the run.
        m.Translator({"a"})(run);
        FAIL();
    } catch (const Corvanta::Base::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The given key was not present in the dictionary.");
    }
    // The failed entry keeps nothing; its error is raised again.
    EXPECT_THROW(m.Translator({"a"})(run), Corvanta::Base::KeyNotFoundException);
}

TEST_F(TranslatorTest, ADoActionRunsOncePerRunAndADefinitionRunsNothing) {
    auto performed = std::make_shared<int>(0);
    auto defined = std::make_shared<int>(0);
    auto action = [](std::shared_ptr<int> counter) {
        return T::TranslationValue::NewTranslationItem(
            T::Item::Of(T::SimulationOf<Z::Unit>([counter](const Z::Run&) {
                // The counter rises when the simulation is run, not when the translation holding
                // it is made.
                ++*counter;
                return Z::Unit{};
            })));
    };
    Model m;
    m.Add("do", Constant(Some(T::Translation::NewActionTranslation(
                    T::ActionTranslation::NewActionDoSimulationTranslation(action(performed))))));
    m.Add("def", Constant(Some(T::Translation::NewActionTranslation(
                     T::ActionTranslation::NewActionSimulationTranslation(action(defined))))));
    // One translator serves both runs below, so anything it carried over from the first would show
    // in the second.
    const auto translator = m.Translator({"def", "do"});
    for (int i = 1; i <= 2; ++i) {
        const Z::Run r = Z::Detail::NewSeriesRun(2, i - 1, TestSpecs());
        translator(r);
        // The count equals the number of runs so far, 1 and then 2: the action is neither skipped
        // in the second run nor repeated within one.
        EXPECT_EQ(*performed, i);
    }
    // The other action was translated in both runs too, but its simulation is only handed on as a
    // value.
    EXPECT_EQ(*defined, 0);
}

TEST_F(TranslatorTest, DoActionsRunInTheOrderOfUnitsThoughResultsGoByKey) {
    auto performed = std::make_shared<std::vector<std::string>>();
    auto action = [performed](std::string name) {
        return Constant(Some(T::Translation::NewActionTranslation(
            T::ActionTranslation::NewActionDoSimulationTranslation(
                T::TranslationValue::NewTranslationItem(T::Item::Of(
                    T::SimulationOf<Z::Unit>([performed, name](const Z::Run&) {
                        // The name is logged as the action runs, so the vector records the order
                        // of execution.
                        performed->push_back(name);
                        return Z::Unit{};
                    })))))));
    };
    Model m;
    for (const char* name : {"c", "a", "b"}) m.Add(name, action(name));
    // The listed order c, a, b is neither sorted nor reversed, so a translator that ran actions by
    // key would be caught.
    const auto result = m.Translator({"c", "a", "b"})(run);
    EXPECT_EQ(*performed, (std::vector<std::string>{"c", "a", "b"}));
    std::vector<Key> keys;
    for (const auto& [k, o] : result) keys.push_back(k);
    // The result is an ordered map, hence a, b, c here whatever order the units ran in.
    EXPECT_EQ(keys, (std::vector<Key>{"a", "b", "c"}));
}

TEST_F(TranslatorTest, ACyclicDefinitionIsATranslationErrorNamingTheKey) {
    Model m;
    m.Add("x", Read("y"));
    m.Add("y", Read("x"));
    try {
        // "x" is demanded first, reads "y", and "y" leads back to the unfinished "x". The error
        // therefore names "x" and not "y".
        m.Translator({"x", "y"})(run);
        FAIL();
    } catch (const T::TranslationException& e) {
        EXPECT_STREQ(e.what(),
                     "The translation of 'x' demands its own value while it is being translated (a "
                     "cyclic definition).");
    }
}

TEST_F(TranslatorTest, AnEntryReadOutsideItsRunIsRefused) {
    Model m;
    m.Add("a", Constant(T::TranslationOptionModule::FromInt(1)));
    T::SimulationOf<Option> entry;
    // The first function finds the translator of a key. The other three answer that there is
    // nothing, which is enough for a single constant unit that is never substituted.
    auto fs = std::make_shared<const T::TranslationFunctions<Key>>(
        T::TranslationFunctions<Key>{[u = m.units](const Key& k) -> T::ITranslatorPtr<Key> {
                                         return std::make_shared<FnTranslator>(u.at(k));
                                     },
                                     [](const Key&) { return std::vector<Key>{}; },
                                     [](const Key&) { return std::optional<Key>{}; },
                                     [](const Key&) { return std::optional<Key>{}; }});
    // The map is bound to this run when it is made, and its entries accept no other.
    const Map map =
        Map::ForRun(fs, std::make_shared<const std::vector<Key>>(std::vector<Key>{"a"}), run);
    EXPECT_EQ(IntConst(map.Item("a")(run)), 1);
    // The other run also starts from the test specs, so the refusal rests on which run it is, not
    // on different settings.
    const Z::Run other = Z::Detail::NewSeriesRun(1, 0, TestSpecs());
    EXPECT_THROW(map.Item("a")(other), Corvanta::Base::InvalidOperationException);
}

// Arrays over index ranges: "x" is ten times the index "i", and "y" is "i"
// plus the index "j".
class ArrTest : public TranslatorTest {
protected:
    // Both bounds belong to the range: 1 to 3 stands for the three indices 1, 2 and 3.
    static Translate Range(std::int32_t low, std::int32_t high) {
        namespace O = T::TranslationOptionModule;
        return Constant(O::FromIndex(O::FromRange(O::FromInt(low), O::FromInt(high))));
    }
    Model model() const {
        Model m;
        // Outside the arrays the indices are index sets, and "x" and "y" none.
        m.Add("x", [](const Map& map, const Z::Run& r) {
            const Option i = map.Item("i")(r);
            // Inside an array the index is a plain integer. Outside it is still a whole set with
            // no single value to multiply, so the unit gives an absent translation instead of
            // reading a constant that is not there.
            if (!i.IsSomeTranslation()) return T::TranslationOptionModule::None();
            return T::TranslationOptionModule::FromInt(10 * IntConst(i));
        });
        m.Add("y", [](const Map& map, const Z::Run& r) {
            const Option i = map.Item("i")(r);
            const Option j = map.Item("j")(r);
            if (!i.IsSomeTranslation() || !j.IsSomeTranslation())
                return T::TranslationOptionModule::None();
            // Scaling "i" by ten keeps the two indices apart in the result: i = 2 and j = 1 give
            // 21, and a swap of the indices would show at once.
            return T::TranslationOptionModule::FromInt(10 * IntConst(i) + IntConst(j));
        });
        // This says which units depend on an index and must be translated anew when it takes a
        // value. If "x" were missing under "i", the elements could share the entry made while "i"
        // was still a set.
        m.influence = {{"i", {"x", "y"}}, {"j", {"y"}}};
        return m;
    }
    // The model is taken by value, so adding "arr" leaves the caller's model as it was.
    Option ArrOf(Model m, Key elem, std::vector<Key> ranges) const {
        m.Add("arr",
              [elem, ranges](const Map& map, const Z::Run& r) { return map.Arr(elem, ranges)(r); });
        // The indices and both elements are translated in the same run as the array, so their
        // absent translations outside it must not leak into its elements.
        return m.Translator({"arr", "i", "j", "x", "y"})(run).at("arr");
    }
};

TEST_F(ArrTest, ARangeGivesItsLowerBoundAndOneElementPerIndex) {
    Model m = model();
    m.Add("i", Range(1, 3));
    m.Add("j", Range(0, 1));
    const T::TranslationValue v = ArrOf(m, "x", {"i"}).Item().Comp().Value();
    ASSERT_EQ(v.Rank(), 1);
    // The array starts at the lower bound of its range, not at zero. The indices 1, 2 and 3 then
    // give 10, 20 and 30.
    EXPECT_EQ(v.Array()->StartIndex(), 1);
    std::vector<std::int32_t> items;
    for (const auto& i : v.Array()->Items()) items.push_back(i.As<std::int32_t>());
    EXPECT_EQ(items, (std::vector<std::int32_t>{10, 20, 30}));
}

TEST_F(ArrTest, TwoRangesGiveTwoDimensionsWithTheirOwnBoundsAndTheOuterIndexSeenInside) {
    Model m = model();
    m.Add("i", Range(1, 2));
    m.Add("j", Range(0, 1));
    // The first range is the outer dimension, so "i" selects the row and "j" the place within it.
    const T::TranslationValue v = ArrOf(m, "y", {"i", "j"}).Item().Comp().Value();
    ASSERT_EQ(v.Rank(), 2);
    EXPECT_EQ(v.Array()->StartIndex(), 1);
    std::vector<std::int32_t> items;
    for (const auto& row : v.Array()->Rows()) {
        // Each row starts at the lower bound of "j", which is 0, while the array of rows starts at
        // 1.
        EXPECT_EQ(row->StartIndex(), 0);
        for (const auto& i : row->Items()) items.push_back(i.As<std::int32_t>());
    }
    // Row i = 1 gives 10 and 11, row i = 2 gives 20 and 21. Every element sees the outer index as
    // well as its own.
    EXPECT_EQ(items, (std::vector<std::int32_t>{10, 11, 20, 21}));
}

TEST_F(ArrTest, AnEmptyRangeOrAKeyThatIsNoRangeIsRefused) {
    // The three values of "i" fail at successive stages: a range whose low bound 3 exceeds its
    // high bound 1, a plain number that is no index, and an index that holds a number instead of a
    // range.
    struct Case {
        Translate i;
        const char* message;
    } cases[] = {
        {Range(3, 1), "The array has zero length."},
        {Constant(T::TranslationOptionModule::FromInt(2)), "Expected to see index."},
        {Constant(T::TranslationOptionModule::FromIndex(T::TranslationOptionModule::FromInt(2))),
         "Expected to see a range."},
    };
    for (const Case& c : cases) {
        Model m = model();
        m.Add("i", c.i);
        m.Add("j", Range(0, 1));
        try {
            ArrOf(m, "x", {"i"});
            // Unlike FAIL, this records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.message;
        } catch (const std::exception& e) {
            // Any standard exception is caught, so the test fixes the message of each refusal but
            // not its type.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(TranslatorTest, SubstituteSharesTheEntriesOfKeysThatAreNotAffected) {
    Model m;
    m.Add("k", Constant(T::TranslationOptionModule::FromInt(1)));
    m.Add("u", Read("k"));
    m.Add("v", Constant(T::TranslationOptionModule::FromInt(5)));
    m.Add("k0", Constant(T::TranslationOptionModule::FromDouble(0)));
    // "u" is recorded as depending on "k", and "k0" as the key for the initial value of "k". "v"
    // has neither link, so a substitution for "k" must leave it alone.
    m.influence = {{"k", {"u"}}};
    m.init = {{"k", "k0"}};
    auto fs = std::make_shared<const std::map<Key, Translate>>(m.units);
    auto functions = std::make_shared<const T::TranslationFunctions<Key>>(
        T::TranslationFunctions<Key>{[fs](const Key& k) -> T::ITranslatorPtr<Key> {
                                         return std::make_shared<FnTranslator>(fs->at(k));
                                     },
                                     [inf = m.influence](const Key& k) {
                                         return inf.contains(k) ? inf.at(k) : std::vector<Key>{};
                                     },
                                     [in = m.init](const Key& k) {
                                         return in.contains(k) ? std::optional<Key>(in.at(k))
                                                               : std::nullopt;
                                     },
                                     [](const Key&) { return std::optional<Key>{}; }});
    const Map map = Map::ForRun(
        functions, std::make_shared<const std::vector<Key>>(std::vector<Key>{"k", "u", "v", "k0"}),
        run);
    // The substitution yields a new map and does not change the one it is called on, as the reads
    // from both maps below confirm.
    const Map derived =
        map.Substitute("k", T::SimulationOf<Option>::From(T::TranslationOptionModule::FromInt(7)));
    // These two checks compare the entries themselves, not the values they yield. "v" is the same
    // entry in both maps, while "u" has one of its own in the derived map.
    EXPECT_EQ(derived.Item("v"), map.Item("v"));
    EXPECT_FALSE(derived.Item("u") == map.Item("u"));
    // The new entry of "u" reads "k" from the derived map and gets 7; the old one still gets 1.
    EXPECT_EQ(IntConst(derived.Item("u")(run)), 7);
    EXPECT_EQ(IntConst(map.Item("u")(run)), 1);
    // The initial-value key takes the initial value of the substitute.
    EXPECT_EQ(IntConst(derived.Item("k0")(run)), 7);
    // Substitution replaces entries under their existing keys, so there are still four.
    EXPECT_EQ(derived.Map().size(), 4u);
}

TEST_F(TranslatorTest, ACompanionIsSharedWithinOneMapAndGoesWithItsRun) {
    // It holds its map, as a look-up of the translators does.
    struct Companion {
        // This closes a loop if the map keeps the companion alive: companion to map and back. The
        // end of the run has to break it.
        Map map;
    };
    // No entry is run in this test, so a null translator is never used.
    auto functions = std::make_shared<const T::TranslationFunctions<Key>>(
        T::TranslationFunctions<Key>{[](const Key&) -> T::ITranslatorPtr<Key> { return nullptr; },
                                     [](const Key&) { return std::vector<Key>{}; },
                                     [](const Key&) { return std::optional<Key>{}; },
                                     [](const Key&) { return std::optional<Key>{}; }});
    int made = 0;
    std::weak_ptr<Companion> kept;
    // The map is declared outside the block so that it outlives its run, and is optional because
    // it can only be filled once that run exists.
    std::optional<Map> map;
    {
        const Z::Run r = Z::Detail::NewSeriesRun(1, 0, TestSpecs());
        map.emplace(Map::ForRun(
            functions, std::make_shared<const std::vector<Key>>(std::vector<Key>{"k"}), r));
        // The lambda reads the map through a reference when it is called, so the map must be
        // filled before the first demand for a companion.
        const auto make = [&made, &map] {
            ++made;
            return std::make_shared<Companion>(Companion{*map});
        };
        const auto first = map->Companion<Companion>(make);
        // The second demand returns the same object without calling the function again, as the
        // count of 1 shows.
        EXPECT_EQ(map->Companion<Companion>(make), first);
        EXPECT_EQ(made, 1);
        const Map derived =
            map->Substitute("k", T::SimulationOf<Option>::From(T::TranslationOptionModule::None()));
        // A derived map does not take over the companion of its source, even within the same run,
        // so the function is called a second time.
        EXPECT_NE(derived.Companion<Companion>(make), first);
        EXPECT_EQ(made, 2);
        // Only a weak reference leaves the block; a shared one would itself keep the companion
        // alive and defeat the check.
        kept = first;
    }
    // The run has dropped it though it holds its own map; later demands
    // each get one of their own.
    EXPECT_TRUE(kept.expired());
    const auto make = [&made] {
        ++made;
        return std::make_shared<Companion>(Companion{Map(nullptr)});
    };
    // Without the run nothing is shared, so both calls make a new object and the count goes from 2
    // to 4. Both objects live until the comparison is done, so their addresses cannot coincide by
    // reuse.
    EXPECT_NE(map->Companion<Companion>(make), map->Companion<Companion>(make));
    EXPECT_EQ(made, 4);
}

TEST_F(TranslatorTest, NothingOfARunOutlivesItThoughEntriesReferToThemselves) {
    // Made anew by every translation and kept by what it builds.
    auto watch = std::make_shared<std::weak_ptr<int>>();
    Model m;
    // A dynamics that reads its own entry (as a stock's derivative does).
    m.Add("s", [watch](const Map& map, const Z::Run&) {
        // The sentinel is held by the dynamics alone once this function returns, so it lives
        // exactly as long as what the translation built.
        auto sentinel = std::make_shared<int>(0);
        *watch = sentinel;
        // The entry is only fetched here and is run later, when the dynamics is evaluated. Running
        // it now would demand the value that is still being translated, which is a cyclic
        // definition.
        T::SimulationOf<Option> self = map.Item("s");
        T::DynamicsOf<double> d([sentinel, self](const Z::Point& p) {
            // A present translation gives the sentinel's 0.0 and an absent one -1.0, so the value
            // shows whether the read of its own entry worked.
            return self(*p.Run).IsSomeTranslation() ? double(*sentinel) : -1.0;
        });
        return Some(T::Translation::NewDoubleTranslation(
            T::TranslationComp::OfItem<T::CompKind::Dynamics, double>(d)));
    });
    const auto translator = m.Translator({"s"});
    // The translator stays alive through both rounds, so it must not hold on to anything from a
    // finished run either.
    for (int i = 0; i < 2; ++i) {
        {
            const Z::Run r = Z::Detail::NewSeriesRun(2, i, TestSpecs());
            const auto result = translator(r);
            const auto d = result.at("s").Item().Comp().Value().ItemAs<T::DynamicsOf<double>>();
            // The dynamics is evaluated while its run still exists, since it goes back to the
            // entry through the run of the point.
            EXPECT_EQ(d(r.IntegStartPoint()), 0.0);
            EXPECT_FALSE(watch->expired());
        }
        // The entry holds a dynamics that refers back to the entry. Reference counting alone would
        // never free such a loop, so expiry shows that the end of the run cut it.
        EXPECT_TRUE(watch->expired());
    }
}

TEST_F(TranslatorTest, ResultsFollowTheKeyOrderAndAskTheNameBeforeTheDescription) {
    std::map<Key, Option> translations{{"b", T::TranslationOptionModule::FromInt(2)},
                                       {"a", T::TranslationOptionModule::FromDouble(1.5)}};
    std::vector<std::string> asked;
    const R::ResultSetPtr set = T::TranslationOptionModule::Results(
        translations,
        [&](const Key& k) {
            // Both callbacks write to one log, which makes their order relative to each other
            // visible.
            asked.push_back("name " + k);
            return k + "!";
        },
        [&](const Key& k) {
            asked.push_back("id " + k);
            return R::ResultId::NewCustomResultId(k);
        });
    ASSERT_EQ(set->Sources().size(), 2u);
    // The name is the callback's answer, with its added mark, not the bare key. "a" comes first
    // although "b" was written first, because the map is ordered.
    EXPECT_EQ(R::ResultSourceModule::Name(set->Sources()[0]), "a!");
    EXPECT_EQ(R::ResultSourceModule::Name(set->Sources()[1]), "b!");
    // The two questions alternate key by key; the names are not all gathered before the ids.
    EXPECT_EQ(asked, (std::vector<std::string>{"name a", "id a", "name b", "id b"}));
}

class ResultSourceTest : public TranslatorTest {
protected:
    // The name "x" and the id "d" are fixed, so the tests below differ only in the translation.
    R::ResultSource SourceOf(const Option& o) {
        return T::TranslationOptionModule::ResultSource("x", o,
                                                        R::ResultId::NewCustomResultId("d"));
    }
    // The data is asked for as a double and evaluated at the given time, which also works for
    // integer items. The source must be an item source.
    double DoubleAt(const R::ResultSource& s, double time) {
        return s.Item()->GetDoubleValue()->Data()(At(time));
    }
};

TEST_F(ResultSourceTest, ValuesBecomeItemsAndBooleansAreInts) {
    const R::ResultSource b = SourceOf(Some(BoolOf(T::CompKind::Const, true)));
    ASSERT_TRUE(b.IsResultItemSource());
    // The boolean is reported with the integer type, and true reads as 1.0 at time 0 and at time 5
    // alike.
    EXPECT_TRUE(R::ResultSourceModule::TypeId(b).IsIntId());
    EXPECT_EQ(DoubleAt(b, 0), 1.0);
    EXPECT_EQ(DoubleAt(b, 5), 1.0);

    const R::ResultSource p = SourceOf(Some(DoubleOf(T::CompKind::Parameter, 2.5)));
    EXPECT_TRUE(R::ResultSourceModule::TypeId(p).IsDoubleId());
    EXPECT_EQ(DoubleAt(p, 3), 2.5);
    EXPECT_EQ(p.Item()->Name(), "x");

    const R::ResultSource a =
        SourceOf(Some(T::Translation::NewBooleanTranslation(T::TranslationComp::NewConstTranslation(
            T::ValueType::Boolean, ValueArray(0, {Item(true), Item(false)})))));
    // An array of constants becomes an array source, not a single item.
    ASSERT_TRUE(a.IsResultArraySource());
}

// A source given its name and id to keep names its item and every element
// of an array as one given copies does.
TEST_F(ResultSourceTest, ANameAndIdGivenOverNameTheSourceAsCopiesDo) {
    // The cases cover an item, an array of two elements and an absent translation, since each
    // takes its name and id in a different way.
    const Option values[] = {
        Some(DoubleOf(T::CompKind::Parameter, 2.5)),
        Some(T::Translation::NewBooleanTranslation(T::TranslationComp::NewConstTranslation(
            T::ValueType::Boolean, ValueArray(0, {Item(true), Item(false)})))),
        T::TranslationOptionModule::None(),
    };
    const std::string name = "x";
    const R::ResultId id = R::ResultId::NewCustomResultId("d");
    // The list holds the name of the source itself, followed by the names of its elements if it is
    // an array.
    const auto names = [](const R::ResultSource& s) {
        std::vector<std::string> all{R::ResultSourceModule::Name(s)};
        if (s.IsResultArraySource())
            for (const R::ResultSource& e : s.Array()->Items())
                all.push_back(R::ResultSourceModule::Name(e));
        return all;
    };
    for (const Option& o : values) {
        // Named variables are passed here, so the function has to leave them intact; the next call
        // passes temporaries, whose contents it may take over.
        const R::ResultSource copied = T::TranslationOptionModule::ResultSource(name, o, id);
        const R::ResultSource given =
            T::TranslationOptionModule::ResultSource(std::string(name), o, R::ResultId(id));
        EXPECT_EQ(names(given), names(copied)) << o.ToString();
        EXPECT_EQ(given.Tag(), copied.Tag()) << o.ToString();
        if (given.IsResultItemSource()) {
            EXPECT_EQ(given.Item()->GetDoubleValue()->Id(), id);
        }
        if (given.IsResultArraySource()) {
            // One name for the array and one for each of its two elements make three.
            EXPECT_EQ(names(given).size(), 3u);
            // Every element is checked because an id moved into the first would no longer be there
            // for the second.
            for (const R::ResultSource& e : given.Array()->Items())
                EXPECT_EQ(e.Item()->GetDoubleValue()->Id(), id);
        }
    }
}

TEST_F(ResultSourceTest, KindsWithoutAnObservableValueGiveTheEmptySourceOfTheName) {
    // The table pointer is null, so choosing the source must not read through it.
    const T::Translation lookup =
        T::Translation::NewLookupTranslation(T::LookupTranslation::NewTableTranslation(
            Item(std::shared_ptr<const ::Simulation::Zelmora::Table>())));
    const T::Translation block =
        T::Translation::NewBlockTranslation(T::BlockTranslation::NewBlockDictionaryTranslation(
            Item(B::BlockModule::Arr<T::MapTransact>([](const T::MapTransact& t) { return t; }))));
    const T::Translation stream =
        T::Translation::NewStreamTranslation(T::StreamTranslation::NewStreamDictionaryTranslation(
            Item(Z::StreamExtraModule::RandomExponentialMap(1.0))));
    // Either the kind or the type can rule a translation out: the expression and transact cases
    // hold ordinary numbers, while the unit is a constant with nothing to show.
    const Option cases[] = {
        Some(lookup),
        Some(block),
        Some(stream),
        T::TranslationOptionModule::None(),
        T::TranslationOptionModule::FromIndex(T::TranslationOptionModule::FromInt(1)),
        Some(DoubleOf(T::CompKind::Expression, 1.0)),
        Some(IntOf(T::CompKind::Transact, 1)),
        Some(T::Translation::NewUnitTranslation(
            CompFixture::Comp<Z::Unit>(T::CompKind::Const, Z::Unit{}))),
    };
    for (const Option& o : cases) {
        const R::ResultSource s = SourceOf(o);
        EXPECT_TRUE(R::ResultSourceModule::TypeId(s).IsEmptyId()) << o.ToString();
        // An empty source still carries the name it was asked for.
        EXPECT_EQ(R::ResultSourceModule::Name(s), "x");
    }
}

}  // namespace
}  // namespace TranslationTests
