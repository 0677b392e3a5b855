/*
 * Stores and searches the keys and values of the settings tree, and copies, compares and destroys
 * whole subtrees. Entries sit in vectors that keep their order; beside each vector an index from
 * folded name to place is built once the vector outgrows a short scan. Lookups go through
 * FindPlace, and code that adds or erases an entry must then call NoteAdded or NoteErased, because
 * a stale index would yield wrong places. Work on whole subtrees uses explicit pending lists
 * instead of recursion. The path functions at the end walk from the root one component at a time
 * through the same sub-key lookups.
 */
#include "framework/settings/CRegistryTree.h"

#include "framework/settings/AfxFoldAscii.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace
{

std::string FoldName(std::string_view strName)
{
    std::string strFolded(strName);
    for (char& c : strFolded)
        c = AfxFoldAscii(c);
    return strFolded;
}

using Index = CRegistryTree::Key::Index;

// A key with this many values or sub-keys or fewer is searched name by name;
// beyond it, through an index of case-folded names.
constexpr std::size_t kIndexFrom = 8;

// Points the index entries of places nFrom onwards at their places again.
template <class Entries, class NameOf>
void Reindex(Index& index, const Entries& entries, std::size_t nFrom, NameOf fnNameOf)
{
    // Assigning through operator[] both adds missing names and overwrites old places, so the same
    // loop builds a new index and repairs one after an erase.
    for (std::size_t i = nFrom; i < entries.size(); ++i)
        index[FoldName(fnNameOf(entries[i]))] = i;
}

template <class Entries, class NameOf>
std::optional<std::size_t> FindPlace(const Entries& entries, const Index& index,
                                     std::string_view strName, NameOf fnNameOf)
{
    // An empty index does not mean that there are no entries, only that none has been built, so
    // the entries themselves are scanned.
    if (index.empty())
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (CRegistryTree::NamesEqual(fnNameOf(entries[i]), strName))
                return i;
        }
        return std::nullopt;
    }
    auto it = index.find(strName);
    return it == index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

// After an entry was added last.
template <class Entries, class NameOf>
void NoteAdded(const Entries& entries, Index& index, NameOf fnNameOf)
{
    // With kIndexFrom at 8, the first eight entries leave the index empty, the ninth builds it for
    // places 0 to 8, and a tenth is simply added with place 9.
    if (!index.empty())
        index.emplace(FoldName(fnNameOf(entries.back())), entries.size() - 1);
    else if (entries.size() > kIndexFrom)
        Reindex(index, entries, 0, fnNameOf);
}

// After the entry of that name was erased from nPlace.
template <class Entries, class NameOf>
void NoteErased(const Entries& entries, Index& index, std::size_t nPlace, std::string_view strName,
                NameOf fnNameOf)
{
    // Once built, an index stays in use even when the entries drop back to eight or fewer; it is
    // empty again after the last one is erased.
    if (index.empty())
        return;
    if (auto it = index.find(strName); it != index.end())
        index.erase(it);
    // Entries behind the erased one have moved down by one. After erasing place 3 of 10, the
    // former places 4 to 9 are now 3 to 8 and are written again, while 0 to 2 still hold.
    Reindex(index, entries, nPlace, fnNameOf);
}

const std::string& ValueName(const std::pair<std::string, CRegistryTree::Value>& entry)
{
    return entry.first;
}

const std::string& KeyName(const CRegistryTree::Key& key)
{
    return key.GetName();
}

} // namespace

std::size_t CRegistryTree::Key::CFoldedHash::operator()(std::string_view strName) const
{
    // FNV-1a over the folded bytes.
    std::uint64_t nHash = 14695981039346656037ull;
    for (const char c : strName)
    {
        // The folding here must agree with NamesEqual, or two spellings of one name could hash
        // differently and miss each other. The cast keeps a negative char from being sign-extended
        // into the upper bits of the hash.
        nHash ^= static_cast<unsigned char>(AfxFoldAscii(c));
        nHash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(nHash);
}

CRegistryTree::Key::Key(std::string strName) : m_strName(std::move(strName)) {}

CRegistryTree::Key CRegistryTree::Key::ShallowCopy() const
{
    Key key(m_strName);
    key.m_values = m_values;
    key.m_valueIndex = m_valueIndex;
    // This index describes sub-keys the copy does not have yet. It becomes right only when the
    // caller adds them in the same order, as the copy constructor does.
    key.m_subKeyIndex = m_subKeyIndex;
    return key;
}

CRegistryTree::Key::Key(const Key& other) : Key(other.ShallowCopy())
{
    // Level by level with a stack of its own: each copied key gets shallow
    // copies of its sub-keys, which are then filled in turn.
    std::vector<std::pair<Key*, const Key*>> pending{{this, &other}};
    while (!pending.empty())
    {
        auto [pTarget, pSource] = pending.back();
        pending.pop_back();
        pTarget->m_subKeys.reserve(pSource->m_subKeys.size());
        for (const Key& subKey : pSource->m_subKeys)
            pTarget->m_subKeys.push_back(subKey.ShallowCopy());
        // Pointers to the new sub-keys are taken only after all of them have been added, since the
        // vector does not grow again and they stay valid while pending.
        for (std::size_t i = 0; i < pSource->m_subKeys.size(); ++i)
            pending.emplace_back(&pTarget->m_subKeys[i], &pSource->m_subKeys[i]);
    }
}

CRegistryTree::Key& CRegistryTree::Key::operator=(const Key& other)
{
    // The full copy is made before this key changes, so a failed allocation leaves it as it was,
    // and other may be one of its own descendants.
    if (this != &other)
        *this = Key(other);
    return *this;
}

CRegistryTree::Key& CRegistryTree::Key::operator=(Key&& other) noexcept
{
    if (this != &other)
    {
        // The old content goes through the destructor, which does not recurse.
        Key old(std::move(*this));
        // If other lies below this key, it now belongs to old: moving a vector leaves its elements
        // in place, and old lives until the end of this block, so other can still be read here.
        m_strName = std::move(other.m_strName);
        m_values = std::move(other.m_values);
        m_subKeys = std::move(other.m_subKeys);
        m_valueIndex = std::move(other.m_valueIndex);
        m_subKeyIndex = std::move(other.m_subKeyIndex);
    }
    return *this;
}

CRegistryTree::Key::~Key()
{
    // Sub-keys that have sub-keys of their own are taken apart from a list
    // of their own, so that no key is destroyed while it still holds
    // sub-keys; the others go where they are.
    if (m_subKeys.empty())
        return;
    std::vector<Key> pending;
    auto takeApart = [&](Key& key)
    {
        for (Key& subKey : key.m_subKeys)
        {
            if (!subKey.m_subKeys.empty())
                pending.push_back(std::move(subKey));
        }
        // The sub-keys moved to pending are left without sub-keys and the rest had none, so each
        // destructor run by this call returns at once.
        key.m_subKeys.clear();
    };
    takeApart(*this);
    while (!pending.empty())
    {
        // The key is moved out of the list first because takeApart may add to pending, which could
        // reallocate it under a reference.
        Key key = std::move(pending.back());
        pending.pop_back();
        takeApart(key);
    }
}

bool CRegistryTree::Key::operator==(const Key& other) const
{
    std::vector<std::pair<const Key*, const Key*>> pending{{this, &other}};
    while (!pending.empty())
    {
        auto [pA, pB] = pending.back();
        pending.pop_back();
        // The indexes are not compared: they follow from the entries, and equal keys may differ in
        // whether one was built.
        if (pA->m_strName != pB->m_strName || pA->m_values != pB->m_values ||
            pA->m_subKeys.size() != pB->m_subKeys.size())
            return false;
        for (std::size_t i = 0; i < pA->m_subKeys.size(); ++i)
            pending.emplace_back(&pA->m_subKeys[i], &pB->m_subKeys[i]);
    }
    return true;
}

const CRegistryTree::Value* CRegistryTree::Key::FindValue(std::string_view strValueName) const
{
    std::optional<std::size_t> nPlace = FindPlace(m_values, m_valueIndex, strValueName, ValueName);
    return nPlace ? &m_values[*nPlace].second : nullptr;
}

void CRegistryTree::Key::SetValue(std::string_view strValueName, Value value)
{
    if (std::optional<std::size_t> nPlace =
            FindPlace(m_values, m_valueIndex, strValueName, ValueName))
    {
        // Only the data is replaced; the entry keeps its place and the spelling it was first
        // given.
        m_values[*nPlace].second = std::move(value);
        return;
    }
    m_values.emplace_back(std::string(strValueName), std::move(value));
    NoteAdded(m_values, m_valueIndex, ValueName);
}

bool CRegistryTree::Key::DeleteValue(std::string_view strValueName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_values, m_valueIndex, strValueName, ValueName);
    if (!nPlace)
        return false;
    // The name is saved before the erase because NoteErased needs it afterwards, and strValueName
    // may be a view of the very string being erased.
    const std::string strName = std::move(m_values[*nPlace].first);
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(*nPlace));
    NoteErased(m_values, m_valueIndex, *nPlace, strName, ValueName);
    return true;
}

void CRegistryTree::Key::ClearValues()
{
    m_values.clear();
    // The index must go with the values; otherwise FindPlace would return places in an empty
    // vector.
    m_valueIndex.clear();
}

CRegistryTree::Key* CRegistryTree::Key::FindSubKey(std::string_view strKeyName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_subKeys, m_subKeyIndex, strKeyName, KeyName);
    return nPlace ? &m_subKeys[*nPlace] : nullptr;
}

const CRegistryTree::Key* CRegistryTree::Key::FindSubKey(std::string_view strKeyName) const
{
    // Casting const away is sound because the other overload changes nothing, and the result is
    // const again.
    return const_cast<Key*>(this)->FindSubKey(strKeyName);
}

CRegistryTree::Key& CRegistryTree::Key::SubKey(std::string_view strKeyName)
{
    if (Key* pKey = FindSubKey(strKeyName))
        return *pKey;
    m_subKeys.emplace_back(std::string(strKeyName));
    NoteAdded(m_subKeys, m_subKeyIndex, KeyName);
    return m_subKeys.back();
}

bool CRegistryTree::Key::DeleteSubKey(std::string_view strKeyName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_subKeys, m_subKeyIndex, strKeyName, KeyName);
    if (!nPlace)
        return false;
    // Kept as a copy for the same reason as in DeleteValue: the caller's view may point into the
    // key about to be destroyed.
    const std::string strName = m_subKeys[*nPlace].GetName();
    m_subKeys.erase(m_subKeys.begin() + static_cast<std::ptrdiff_t>(*nPlace));
    NoteErased(m_subKeys, m_subKeyIndex, *nPlace, strName, KeyName);
    return true;
}

CRegistryTree::Key* CRegistryTree::Find(const std::vector<std::string>& path)
{
    // An empty path yields the root itself.
    Key* pKey = &m_root;
    for (const std::string& strName : path)
    {
        pKey = pKey->FindSubKey(strName);
        if (pKey == nullptr)
            return nullptr;
    }
    return pKey;
}

const CRegistryTree::Key* CRegistryTree::Find(const std::vector<std::string>& path) const
{
    return const_cast<CRegistryTree*>(this)->Find(path);
}

CRegistryTree::Key& CRegistryTree::Create(const std::vector<std::string>& path)
{
    Key* pKey = &m_root;
    // The pointer stays valid along the way, since each step adds only below the key just reached
    // and never beside it.
    for (const std::string& strName : path)
        pKey = &pKey->SubKey(strName);
    return *pKey;
}

bool CRegistryTree::Delete(const std::vector<std::string>& path)
{
    // The root has no parent to be removed from, so an empty path deletes nothing.
    if (path.empty())
        return false;
    Key* pParent = Find(std::vector<std::string>(path.begin(), path.end() - 1));
    return pParent != nullptr && pParent->DeleteSubKey(path.back());
}
