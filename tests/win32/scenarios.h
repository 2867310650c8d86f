// The GUI scenarios, one per test; each ends through Finish or returns to it.
#pragma once

void ScenarioStart();
void ScenarioRun(const char *arguments);
void ScenarioAbout();
void ScenarioDisplay();
void ScenarioBatch(const char *arguments);
void ScenarioFailure(const char *arguments);
void ScenarioRefused(const char *arguments);
void ScenarioBadOption(const char *arguments);
void ScenarioTwoRuns(const char *arguments);
void ScenarioEscape(const char *arguments);
void ScenarioThreads(const char *arguments);
void ScenarioTemplates();  // template_check.cpp
