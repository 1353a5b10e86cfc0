/*
 * Turns a ListQuery and the current filter values into SQL statements. filtered wraps `from` as
 * subquery q, ANDs the condition of each filter that is switched on and set, and merges in that
 * filter's parameters. page, all and count build on filtered: page adds a cursor condition, an
 * order and a limit or offset, all adds only the order, and count swaps the select list for a
 * capped count. orderBy and cursorCondition follow the same column order, so a keyset page
 * continues exactly where the last one ended: the sort column with its null placement, then the
 * keys ascending. The static ListFilter makers fill in the fields each kind needs.
 */
#include "app/list_query.h"

namespace {

// Sort columns reach this through effectiveSort, which accepts only plain identifiers.
QString quoted(const QString& column) { return QLatin1Char('"') + column + QLatin1Char('"'); }

bool containsName(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

// The condition of one filter with its parameters, or nothing when the
// filter is not set.
std::optional<SqlStatement> activeCondition(const ListFilter& f, const QVariant& value) {
    // The condition is used exactly as the filter wrote it; only the bound values differ by kind.
    SqlStatement out{f.condition, {}};
    switch (f.kind) {
    case ListFilter::Kind::Text:
    case ListFilter::Kind::TextChoice: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // Every listed parameter gets the same likeContains value, so a condition over two
        // columns, such as {m, py}, matches the text in either one.
        for (const QString& p : f.params)
            out.params.insert(p, sqltext::likeContains(text));
        return out;
    }
    case ListFilter::Kind::Choice: {
        const QString text = value.toString().trimmed();
        // Both an empty text and the first entry leave the filter unset.
        if (text.isEmpty() || (!f.choices.isEmpty() && text == f.choices.first()))
            return std::nullopt;
        for (const QString& p : f.params)
            out.params.insert(p, text);
        return out;
    }
    case ListFilter::Kind::DateRange: {
        const QVariantList range = value.toList();
        // The filter needs exactly two values and two parameter names; an invalid date on either
        // side also leaves it unset.
        if (range.size() != 2 || f.params.size() < 2)
            return std::nullopt;
        const QDate from = range[0].toDate();
        const QDate to = range[1].toDate();
        if (!from.isValid() || !to.isValid())
            return std::nullopt;
        out.params.insert(f.params[0], sqltext::dateText(from));
        // The day after the end is the exclusive upper bound, so every time on the end day falls
        // inside.
        out.params.insert(f.params[1], sqltext::dateText(to.addDays(1)));
        return out;
    }
    case ListFilter::Kind::Check: {
        // Without a value, the tick comes from initiallyChecked. The condition applies when the
        // tick differs from inverted, so an inverted box that is not ticked applies it.
        const bool ticked = value.isValid() ? value.toBool() : f.initiallyChecked;
        if (ticked == f.inverted)
            return std::nullopt;
        return out;
    }
    }
    return std::nullopt;
}

// Nulls come first ascending and last descending, matching cursorCondition. The keys follow
// ascending as tie-breakers, skipping a key equal to the sort column. With neither, the result is
// an empty string.
QString orderBy(const ListSort& sort, const QStringList& keys) {
    QStringList parts;
    if (!sort.column.isEmpty())
        parts << quoted(sort.column) +
                     (sort.descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" asc nulls first"));
    for (const QString& k : keys)
        if (k.compare(sort.column, Qt::CaseInsensitive) != 0)
            parts << quoted(k) + QStringLiteral(" asc");
    return parts.isEmpty() ? QString() : QStringLiteral("\n order by ") + parts.join(QStringLiteral(", "));
}

// "(k1,k2) >= (:c1,:c2)" over the key columns, binding `values` from `first`.
QString keysFrom(const QStringList& keys, const QVariantList& values, int first, SqlParams& params) {
    QStringList names, marks;
    for (int i = 0; i < keys.size(); ++i) {
        // Marks are numbered from `first`, so with a sort column ahead the keys bind as c1, c2 and
        // c0 stays for the sort value.
        const QString mark = QStringLiteral("c%1").arg(first + i);
        params.insert(mark, values.value(first + i));
        names << quoted(keys[i]);
        marks << QLatin1Char(':') + mark;
    }
    if (keys.size() == 1)
        return names[0] + QStringLiteral(" >= ") + marks[0];
    return QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(") >= (") + marks.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

// Rows at or after the cursor row in the order "sort column (nulls first
// ascending, last descending), then the other key columns ascending".
QString cursorCondition(const ListSort& sort, const QStringList& cursor, const QVariantList& after, SqlParams& params) {
    // Without a sort column the cursor is just the keys, compared as one tuple with >=.
    if (sort.column.isEmpty())
        return keysFrom(cursor, after, 0, params);
    const QString s = quoted(sort.column);
    const QStringList rest = cursor.mid(1);
    const QString keys = rest.isEmpty() ? QString() : keysFrom(rest, after, 1, params);
    // A null sort value cannot be bound or compared. In ascending order the null rows that remain
    // come before every non-null row; in descending order only null rows remain.
    const bool null = after[0].isNull();
    if (!null)
        params.insert(QStringLiteral("c0"), after[0]);
    if (!sort.descending) {
        if (null)
            return rest.isEmpty() ? QStringLiteral("1=1")
                                  : QStringLiteral("(%1 is null and %2) or %1 is not null").arg(s, keys);
        return rest.isEmpty() ? QStringLiteral("%1 >= :c0").arg(s)
                              : QStringLiteral("%1 > :c0 or (%1 = :c0 and %2)").arg(s, keys);
    }
    if (null)
        return rest.isEmpty() ? QStringLiteral("%1 is null").arg(s) : QStringLiteral("%1 is null and %2").arg(s, keys);
    return rest.isEmpty() ? QStringLiteral("%1 <= :c0 or %1 is null").arg(s)
                          : QStringLiteral("%1 < :c0 or (%1 = :c0 and %2) or %1 is null").arg(s, keys);
}

}  // namespace

ListFilter ListFilter::text(const QString& name, const QString& caption, const QString& condition,
                            const QStringList& params) {
    ListFilter f;
    f.kind = Kind::Text;
    f.name = name;
    f.caption = caption;
    f.condition = condition;
    f.params = params;
    return f;
}

ListFilter ListFilter::textChoice(const QString& name, const QString& caption, const QString& condition,
                                  const QStringList& params) {
    ListFilter f = text(name, caption, condition, params);
    f.kind = Kind::TextChoice;
    return f;
}

ListFilter ListFilter::choice(const QString& name, const QString& caption, const QString& condition,
                              const QStringList& params, const QStringList& entries) {
    ListFilter f = text(name, caption, condition, params);
    f.kind = Kind::Choice;
    f.choices = entries;
    return f;
}

ListFilter ListFilter::dateRange(const QString& name, const QString& caption, const QString& endName,
                                 const QString& endCaption, const QString& column, const QString& fromParam,
                                 const QString& toParam) {
    ListFilter f = text(name, caption, QStringLiteral("%1 >= :%2 and %1 < :%3").arg(column, fromParam, toParam),
                        {fromParam, toParam});
    f.kind = Kind::DateRange;
    f.endName = endName;
    f.endCaption = endCaption;
    return f;
}

ListFilter ListFilter::check(const QString& name, const QString& caption, const QString& condition, bool inverted) {
    ListFilter f = text(name, caption, condition, {});
    f.kind = Kind::Check;
    f.inverted = inverted;
    return f;
}

const ListFilter* ListQuery::filter(const QString& name) const {
    // Names compare case-sensitively, and the first match wins; nullptr when no filter has the
    // name.
    for (const ListFilter& f : filters)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool ListQuery::canSortBy(const QString& column) const {
    return sqltext::isPlainIdentifier(column) &&
           (containsName(sortableColumns, column) || containsName(keyColumns, column));
}

// Falls back to defaultSort, and then to the key order, keeping only the default's direction. A
// requested column outside sortableColumns and keyColumns therefore gives the default order.
ListSort ListQuery::effectiveSort(const ListSort& requested) const {
    if (!requested.column.isEmpty() && canSortBy(requested.column))
        return requested;
    if (!defaultSort.column.isEmpty() && sqltext::isPlainIdentifier(defaultSort.column))
        return defaultSort;
    return {QString(), defaultSort.descending};
}

QStringList ListQuery::cursorColumns(const ListSort& sort) const {
    // Without keys the cursor is empty and page falls back to offset. With sort "rq" and keys
    // {"id"} the cursor is {"rq", "id"}; with sort "id" it is {"id"}.
    if (keyColumns.isEmpty())
        return {};
    QStringList columns;
    if (!sort.column.isEmpty())
        columns << sort.column;
    for (const QString& k : keyColumns)
        if (k.compare(sort.column, Qt::CaseInsensitive) != 0)
            columns << k;
    return columns;
}

bool ListQuery::isSwitchedOn(const ListFilter& f, const ListFilterValues& values) const {
    if (f.switchedBy.isEmpty())
        return true;
    const ListFilter* check = filter(f.switchedBy);
    const QVariant ticked = values.value(f.switchedBy);
    // An explicit value for the switching check wins. Without one, the check's initiallyChecked
    // decides, and a switchedBy that names no filter leaves this filter off.
    return ticked.isValid() ? ticked.toBool() : check && check->initiallyChecked;
}

SqlStatement ListQuery::filtered(const ListFilterValues& values) const {
    // fixedParams are copied first, so a filter parameter of the same name replaces one of them.
    SqlStatement out{QStringLiteral("select * from (") + from + QStringLiteral(") q"), fixedParams};
    QStringList conditions;
    for (const ListFilter& f : filters) {
        if (!isSwitchedOn(f, values))
            continue;
        const auto c = activeCondition(f, values.value(f.name));
        // A Check that only switches others on has an empty condition and adds nothing to the
        // where clause.
        if (c && !c->sql.trimmed().isEmpty()) {
            conditions << QLatin1Char('(') + c->sql + QLatin1Char(')');
            for (auto it = c->params.constBegin(); it != c->params.constEnd(); ++it)
                out.params.insert(it.key(), it.value());
        }
    }
    if (!conditions.isEmpty())
        out.sql += QStringLiteral("\n where ") + conditions.join(QStringLiteral("\n and "));
    return out;
}

SqlStatement ListQuery::page(const ListFilterValues& values, const ListSort& requested, const QVariantList& after,
                             int offset, int limit) const {
    const ListSort sort = effectiveSort(requested);
    SqlStatement out = filtered(values);
    const QStringList cursor = cursorColumns(sort);
    // The cursor applies only when it has one value per cursor column; otherwise the page starts
    // at the top or at the offset.
    if (!after.isEmpty() && after.size() == cursor.size()) {
        const QString condition = cursorCondition(sort, cursor, after, out.params);
        out.sql +=
            (out.sql.contains(QLatin1String("\n where ")) ? QStringLiteral("\n and (") : QStringLiteral("\n where (")) +
            condition + QLatin1Char(')');
    }
    out.sql += orderBy(sort, keyColumns) + QStringLiteral("\n limit :lim");
    out.params.insert(QStringLiteral("lim"), limit);
    // The offset is used only without a cursor; a keyset page never skips by position.
    if (after.isEmpty() && offset > 0) {
        out.sql += QStringLiteral(" offset :ofs");
        out.params.insert(QStringLiteral("ofs"), offset);
    }
    return out;
}

SqlStatement ListQuery::all(const ListFilterValues& values, const ListSort& requested) const {
    SqlStatement out = filtered(values);
    out.sql += orderBy(effectiveSort(requested), keyColumns);
    return out;
}

SqlStatement ListQuery::count(const ListFilterValues& values, int cap) const {
    // Only the rows' number is wanted: no column is read.
    SqlStatement inner = filtered(values);
    // filtered always begins with "select *". The inner limit stops the scan at cap + 1 rows, so
    // with cap 10000 at most 10001 rows are counted.
    inner.sql.replace(0, int(qstrlen("select *")), QStringLiteral("select 1"));
    inner.sql = QStringLiteral("select count(*) from (") + inner.sql + QStringLiteral("\n limit :cap) n");
    inner.params.insert(QStringLiteral("cap"), cap + 1);
    return inner;
}
