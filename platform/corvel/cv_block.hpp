#pragma once
// Blocks and the diagram that owns them. Data types reach a block through its diagram, which
// resolves names against its data-type table and registers new string and fixed-point types
// in it. A refused request answers a diagnostic in place of an id.
//
// The diagram keeps every request it was given, and can be told how to answer the next one,
// so that callers can be shown the arguments they pass and both ways a registration fails.
#include <optional>
#include <string>
#include <vector>

#include "corvel/cvsv_diagnostic.hpp"
#include "corvel/data_type_table.hpp"
#include "corvel/fxp_data_type_prop.hpp"

class CVBlockDiagram;

class CVBlock {
public:
    CVBlock(CVBlockDiagram& owner, std::string path);
    CVBlock(const CVBlock&) = delete;
    CVBlock& operator=(const CVBlock&) = delete;

    CVBlockDiagram* getOwner() const noexcept { return m_owner; }
    const std::string& getPath() const noexcept { return m_path; }

private:
    CVBlockDiagram* m_owner;
    std::string m_path;
};

class CVBlockDiagram {
public:
    enum class RequestKind { Resolve, RegisterString, RegisterFixpt };
    struct Request {
        RequestKind kind;
        const CVBlock* block;
        std::string name;          // the type name, string expression or constructor text
        std::string parameterName; // the block parameter a string type is registered for
        std::optional<fxpDataTypeProp> props;
        bool builtin = false;      // fixed point: asked for as a built-in block
    };

    explicit CVBlockDiagram(CVTypeSys::DataTypeTable& table) noexcept : m_table(&table) {}
    CVBlockDiagram(const CVBlockDiagram&) = delete;
    CVBlockDiagram& operator=(const CVBlockDiagram&) = delete;

    CVTypeSys::DataTypeTable& getDataTypeTable() const noexcept { return *m_table; }

    // Each of the three writes the id of the type into *id, or answers a diagnostic (the
    // caller's to hand on or delete) and leaves *id alone. A null block, name or id, or a
    // block of another diagram, is a caller's mistake: std::invalid_argument.

    // The type named `name`: an entry's name, aliases included. "Corvel:types:UnknownDataType"
    // when the table has none.
    cvsvDiagnosticImpl* resolveDataTypeForBlock(CVBlock* block, const char* name, int* id);
    // The string type of `expression` for the block parameter `parameterName`, whose
    // characters are stored as `props` says; found or added. "Corvel:types:InvalidStringType"
    // for an expression of no string type, an invalid or missing record, or an expression
    // taken as the name of another type.
    cvsvDiagnosticImpl* registerStringDataTypeForBlock(CVBlock* block, const char* expression, const char* parameterName,
                                                      const fxpDataTypeProp* props, int* id);
    // The numeric type of `props`, found or added under its constructor text.
    // "Corvel:fixpt:InvalidDataType" for an invalid record or a text taken by another type.
    cvsvDiagnosticImpl* registerFixptDataTypeForBlock(const CVBlock* block, const fxpDataTypeProp& props, bool builtin,
                                                     int* id);

    // The next request, whatever it asks, answers this diagnostic and writes no id.
    void answerNextWithDiagnostic(std::string identifier, std::string text);
    // The next request answers no diagnostic and writes no id.
    void answerNextWithoutId();

    const std::vector<Request>& requests() const noexcept { return m_requests; }

private:
    struct Override {
        std::optional<cvsvDiagnosticImpl> diagnostic; // none: write nothing, answer nothing
    };

    void checkBlock(const CVBlock* block, const char* caller) const;
    // Logs the request; true when a set answer took it over, with *answer that answer.
    bool takeOverride(Request request, cvsvDiagnosticImpl** answer);

    CVTypeSys::DataTypeTable* m_table;
    std::vector<Request> m_requests;
    std::optional<Override> m_next;
};
