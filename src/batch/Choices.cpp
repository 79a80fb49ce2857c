/*
 * Turns command-line names into enum choices by searching a name table chosen at compile time: the
 * check's own tables for steels and electrodes, the calculator's for every other type.
 * parseChoices splits a comma list, trims each item and looks it up with choiceOf, or takes every
 * entry for "all". choiceNames builds the list of accepted names used in the error text. The
 * templates are defined here and instantiated explicitly for the five choice types only.
 */
#include "batch/Choices.h"

#include "calc/Weld.h"
#include "check/Check.h"

#include <type_traits>

namespace batch {

namespace {

// The table of names of a choice: the calculator's, or the check's steels and electrodes.
template<typename E> constexpr const auto &entriesOf()
{
    // Decided at compile time, so each instantiation refers only to the table of its own type.
    if constexpr (std::is_same_v<E, check::Steel> || std::is_same_v<E, check::Electrode>)
        return check::table<E>();
    else
        return weld::table<E>();
}

} // namespace

template<typename E> std::optional<E> choiceOf(std::string_view name)
{
    // A linear search in table order, so the first entry with that exact name wins.
    for (const auto &entry : entriesOf<E>()) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

template<typename E> std::string choiceNames()
{
    std::string names;
    const auto &entries = entriesOf<E>();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Example: entries a, b and c give "a, b or c"; a single entry gives just "a".
        if (i > 0)
            names += i + 1 == entries.size() ? " or " : ", ";
        names += entries[i].name;
    }
    return names;
}

template<typename E> Parsed<std::vector<E>> parseChoices(std::string_view written)
{
    std::vector<E> choices;
    // "all" is compared after trimming, so " all " also takes every entry, but it cannot be mixed
    // with other names in one list.
    if (trimmed(written) == "all") {
        for (const auto &entry : entriesOf<E>())
            choices.push_back(entry.value);
        return {std::move(choices), {}};
    }
    for (const std::string_view part : split(written, ',')) {
        const std::string_view name = trimmed(part);
        // An empty item, as in "a,,b" or a trailing comma, refuses the whole list instead of being
        // skipped.
        if (name.empty())
            return {std::nullopt, "an empty item in the list"};
        const std::optional<E> choice = choiceOf<E>(name);
        if (!choice)
            return {std::nullopt, quoted(name) + " is none of " + choiceNames<E>() + " (or all)"};
        choices.push_back(*choice);
    }
    return {std::move(choices), {}};
}

template Parsed<std::vector<weld::Form>> parseChoices<weld::Form>(std::string_view);
template Parsed<std::vector<weld::Grade>> parseChoices<weld::Grade>(std::string_view);
template Parsed<std::vector<weld::Electrode>> parseChoices<weld::Electrode>(std::string_view);
template Parsed<std::vector<check::Steel>> parseChoices<check::Steel>(std::string_view);
template Parsed<std::vector<check::Electrode>> parseChoices<check::Electrode>(std::string_view);

// Every choice of the calculator and of the check.
template std::optional<weld::Form> choiceOf<weld::Form>(std::string_view);
template std::optional<weld::Grade> choiceOf<weld::Grade>(std::string_view);
template std::optional<weld::Electrode> choiceOf<weld::Electrode>(std::string_view);
template std::optional<check::Steel> choiceOf<check::Steel>(std::string_view);
template std::optional<check::Electrode> choiceOf<check::Electrode>(std::string_view);
template std::string choiceNames<weld::Form>();
template std::string choiceNames<weld::Grade>();
template std::string choiceNames<weld::Electrode>();
template std::string choiceNames<check::Steel>();
template std::string choiceNames<check::Electrode>();

} // namespace batch
