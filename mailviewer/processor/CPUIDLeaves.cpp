/*
 * Answers leaf queries within two limits that the constructor fetches once: each later query is
 * checked against them before it reaches the provider. The two texts are built by unpacking
 * registers into bytes and cutting the result at the first NUL.
 */
#include "CPUIDLeaves.h"

#include <QByteArray>

namespace {

constexpr quint32 FirstNameLeaf = 0x80000002;
constexpr quint32 NameLeaves = 3;

void appendRegister(QByteArray &bytes, quint32 value)
{
    // The low byte goes first, so 0x44434241 appends "ABCD".
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char(value >> shift));
}

QString textUpToNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace

CPUIDLeaves::CPUIDLeaves(CPUIDProvider &provider)
    : m_provider(provider)
    , m_available(provider.HasCPUID())
{
    if (!m_available)
        return;
    m_leaf0 = provider.Query(0);
    m_extendedLeaf = provider.Query(FirstExtendedLeaf);
}

bool CPUIDLeaves::reports(quint32 leaf) const
{
    if (!m_available)
        return false;
    if (leaf < FirstExtendedLeaf)
        return leaf <= m_leaf0.EAX;
    // An answer below 80000000h means there is no extended range, and the first test then turns
    // every extended leaf away.
    return m_extendedLeaf.EAX >= FirstExtendedLeaf && leaf <= m_extendedLeaf.EAX;
}

CPUIDRegisters CPUIDLeaves::Query(quint32 leaf) const
{
    if (!reports(leaf))
        return {};
    return m_provider.Query(leaf);
}

QString CPUIDLeaves::VendorIDString() const
{
    QByteArray bytes;
    appendRegister(bytes, m_leaf0.EBX);
    // EDX comes before ECX here, unlike in NameString, which takes the registers in their usual
    // order.
    appendRegister(bytes, m_leaf0.EDX);
    appendRegister(bytes, m_leaf0.ECX);
    return textUpToNul(bytes);
}

QString CPUIDLeaves::NameString() const
{
    QByteArray bytes;
    for (quint32 i = 0; i < NameLeaves; ++i) {
        const CPUIDRegisters answer = Query(FirstNameLeaf + i);
        for (const quint32 value : {answer.EAX, answer.EBX, answer.ECX, answer.EDX})
            appendRegister(bytes, value);
    }
    return textUpToNul(bytes);
}
