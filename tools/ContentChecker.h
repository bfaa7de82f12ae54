#pragma once
// Checks the shipped content the way the game will use it and lists every problem with its
// file and place: the data tables, the template path list (every template loads and carries
// MyObject and the key it is listed under) and every map file the map table names (every
// node's key is listed; the markers the map change needs are there), and every animator
// controller with its clips; what the panels need: a healing prop for the ally list and a
// listed row template with its row component for every panel list.

#include <map>
#include <string>
#include <vector>

namespace tools {

class ContentChecker {
 public:
  // Runs every check against the current content root.
  std::vector<std::string> Run();

 private:
  void CheckTables();
  void CheckTemplateList();
  void CheckMaps();
  void CheckAnimators();
  void CheckPanels();
  template <class Row>
  void CheckRowTemplate(const std::string& key);
    void Problem(std::string text);

  std::vector<std::string> _problems;
  std::map<std::string, std::string> _listedPaths;  // template key -> resource path
  bool _tablesLoaded = false;
};

}  // namespace tools
