#include "inifile.h"

#include "apperror.h"
#include "textcodec.h"

#include <QFileInfo>
#include <QHash>
#include <QVector>

#include <algorithm>

namespace {

// One line of a section: a key line ("name=value") or any other line, which is
// kept and written back as it was.
struct Line
{
    QString text;
    qsizetype keyLength = -1;  // length of the key, -1 for a line that is no key line

    bool isKey() const { return keyLength >= 0; }
    QString key() const { return text.left(keyLength); }
    QString value() const { return text.mid(keyLength + 1); }
};

struct Section
{
    QString name;
    QString header;  // the "[name]" line as written
    QVector<Line> lines;
    mutable QHash<QString, int> keyIndex;  // folded key -> first line holding it
    mutable bool indexValid = false;
};

// A CR or LF would break the line structure of the file.
QString oneLine(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

// Names compare as they are written (a CR as a blank), so that a name read
// from a file with a lone CR in it is found by that name.
QString fold(const QString &name)
{
    return oneLine(name).toCaseFolded();
}

bool isSectionLine(const QString &line)
{
    return line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

Line makeLine(const QString &text)
{
    Line line;
    line.text = text;
    line.keyLength = text.indexOf(QLatin1Char('='));
    return line;
}

void buildKeyIndex(const Section &section)
{
    section.keyIndex.clear();
    // Walked backwards so that the first occurrence of a key is the one kept.
    for (int i = section.lines.size() - 1; i >= 0; --i) {
        const Line &line = section.lines.at(i);
        if (line.isKey())
            section.keyIndex.insert(fold(line.key()), i);
    }
    section.indexValid = true;
}

}  // namespace

struct IniFile::Private
{
    QString path;
    bool existed = false;
    bool modified = false;
    QVector<Line> preamble;            // lines before the first section
    QVector<Section> sections;         // in file order
    QHash<QString, int> sectionIndex;  // folded name -> first section of that name

    void rebuildSectionIndex()
    {
        sectionIndex.clear();
        for (int i = sections.size() - 1; i >= 0; --i)
            sectionIndex.insert(fold(sections.at(i).name), i);
    }

    Section *findSection(const QString &name)
    {
        const auto it = sectionIndex.constFind(fold(name));
        return it == sectionIndex.constEnd() ? nullptr : &sections[it.value()];
    }

    const Section *findSection(const QString &name) const
    {
        const auto it = sectionIndex.constFind(fold(name));
        return it == sectionIndex.constEnd() ? nullptr : &sections.at(it.value());
    }

    static int findKey(const Section &section, const QString &key)
    {
        if (!section.indexValid)
            buildKeyIndex(section);
        return section.keyIndex.value(fold(key), -1);
    }

    void parse(const QString &text)
    {
        const QStringList lines = TextCodec::splitLines(text);
        Section *current = nullptr;
        for (const QString &lineText : lines) {
            if (isSectionLine(lineText)) {
                Section section;
                section.name = lineText.mid(1, lineText.size() - 2);
                section.header = lineText;
                sections.append(section);
                current = &sections.last();
                continue;
            }
            if (current)
                current->lines.append(makeLine(lineText));
            else
                preamble.append(makeLine(lineText));
        }
        rebuildSectionIndex();
    }

    QStringList allLines() const
    {
        QStringList out;
        for (const Line &line : preamble)
            out.append(line.text);
        for (const Section &section : sections) {
            out.append(section.header);
            for (const Line &line : section.lines)
                out.append(line.text);
        }
        return out;
    }
};

IniFile::IniFile(const QString &path) : d(std::make_unique<Private>())
{
    d->path = path;
    const QFileInfo info(path);
    d->existed = info.exists();
    if (d->existed)
        d->parse(TextCodec::decode(TextCodec::readFile(path)));
}

IniFile::~IniFile() = default;

QString IniFile::path() const
{
    return d->path;
}

bool IniFile::fileExisted() const
{
    return d->existed;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = d->findSection(oneLine(section));
    if (!s)
        return def;
    const int index = Private::findKey(*s, oneLine(key));
    return index < 0 ? def : s->lines.at(index).value();
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = oneLine(section);
    const QString keyName = oneLine(key);
    const QString cleanValue = oneLine(value);

    Section *s = d->findSection(sectionName);
    if (!s) {
        Section fresh;
        fresh.name = sectionName;
        fresh.header = QLatin1Char('[') + sectionName + QLatin1Char(']');
        fresh.indexValid = true;
        d->sections.append(fresh);
        d->sectionIndex.insert(fold(sectionName), d->sections.size() - 1);
        s = &d->sections.last();
        d->modified = true;
    }

    const int index = Private::findKey(*s, keyName);
    if (index >= 0) {
        // Replaced where it stands, under the spelling the file already uses.
        Line &line = s->lines[index];
        const QString text = line.key() + QLatin1Char('=') + cleanValue;
        if (text != line.text) {
            line.text = text;
            d->modified = true;
        }
        return;
    }

    // Appended after the section's last line that is not blank, so that blank
    // lines separating it from the next section stay where they are. Only blank
    // lines move, so the key index stays valid.
    int insertAt = s->lines.size();
    while (insertAt > 0 && s->lines.at(insertAt - 1).text.trimmed().isEmpty())
        --insertAt;
    Line line;
    line.text = keyName + QLatin1Char('=') + cleanValue;
    line.keyLength = keyName.size();
    s->lines.insert(insertAt, line);
    s->keyIndex.insert(fold(keyName), insertAt);
    d->modified = true;
}

bool IniFile::sectionExists(const QString &section) const
{
    return d->findSection(oneLine(section)) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *s = d->findSection(oneLine(section));
    return s && Private::findKey(*s, oneLine(key)) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (int i = 0; i < d->sections.size(); ++i) {
        const QString &name = d->sections.at(i).name;
        if (d->sectionIndex.value(fold(name), -1) == i)
            names.append(name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const Section *s = d->findSection(oneLine(section));
    if (!s)
        return names;
    for (int i = 0; i < s->lines.size(); ++i) {
        const Line &line = s->lines.at(i);
        if (line.isKey() && Private::findKey(*s, line.key()) == i)
            names.append(line.key());
    }
    return names;
}

void IniFile::eraseSection(const QString &section)
{
    const QString folded = fold(oneLine(section));
    const auto before = d->sections.size();
    d->sections.erase(std::remove_if(d->sections.begin(), d->sections.end(),
                                     [&](const Section &s) { return fold(s.name) == folded; }),
                      d->sections.end());
    if (d->sections.size() != before) {
        d->rebuildSectionIndex();
        d->modified = true;
    }
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Section *s = d->findSection(oneLine(section));
    if (!s)
        return;
    const QString folded = fold(oneLine(key));
    const auto before = s->lines.size();
    s->lines.erase(std::remove_if(s->lines.begin(), s->lines.end(),
                                  [&](const Line &line) { return line.isKey() && fold(line.key()) == folded; }),
                   s->lines.end());
    if (s->lines.size() != before) {
        s->indexValid = false;
        d->modified = true;
    }
}

bool IniFile::isModified() const
{
    return d->modified;
}

void IniFile::save()
{
    if (!d->modified)
        return;
    TextCodec::writeFileAtomic(d->path, TextCodec::joinLines(d->allLines()));
    d->modified = false;
}
