object Form1: TForm1
  Left = 306
  Top = 170
  Width = 870
  Height = 640
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnMouseWheel = FormMouseWheel
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 862
    Height = 606
    ActivePage = TabSheet2
    Align = alClient
    TabIndex = 0
    TabOrder = 0
    object TabSheet2: TTabSheet
      Caption = 'TabSheet2'
      ImageIndex = 1
      object Panel1: TPanel
        Left = 0
        Top = 0
        Width = 854
        Height = 578
        Align = alClient
        Caption = 'Panel1'
        TabOrder = 0
        object Panel2: TPanel
          Left = 1
          Top = 1
          Width = 852
          Height = 96
          Align = alTop
          Caption = 'Panel2'
          TabOrder = 0
          object DBGrid1: TDBGrid
            Left = 1
            Top = 1
            Width = 850
            Height = 94
            Align = alClient
            ImeName = '한국어 입력 시스템 (IME 2000)'
            Options = [dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit]
            TabOrder = 0
            TitleFont.Charset = DEFAULT_CHARSET
            TitleFont.Color = clWindowText
            TitleFont.Height = -11
            TitleFont.Name = 'MS Sans Serif'
            TitleFont.Style = []
          end
        end
        object ScrollBox1: TScrollBox
          Left = 1
          Top = 97
          Width = 852
          Height = 480
          Align = alClient
          TabOrder = 1
          object Image1: TImage
            Left = 0
            Top = 0
            Width = 831
            Height = 15000
            Align = alTop
          end
        end
      end
    end
  end
end
